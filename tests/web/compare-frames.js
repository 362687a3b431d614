// Two pictures of the same frame, one drawn by the GPU (WebGL) and one by
// SDL's software renderer, judged alike as a player would see them. The two
// rasterise edges and filter scaled textures a little differently, and the
// software renderer puts each picture at whole pixels where the GPU keeps the
// fraction, so edges can sit a pixel apart. Each picture is first blurred
// over 3x3 pixels; a pixel of the first matches when a pixel of the second
// within `reach` pixels of it has every colour channel within `tolerance`;
// the pictures match when at least `share` of their pixels do.
'use strict';

// Each channel (RGB) averaged over the pixel's 3x3 neighbourhood, clipped at the edges.
function blur3({ width, height, data }) {
  const out = new Float32Array(width * height * 3);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      let r = 0, g = 0, b = 0, n = 0;
      for (let dy = -1; dy <= 1; dy++) {
        const yy = y + dy;
        if (yy < 0 || yy >= height) continue;
        for (let dx = -1; dx <= 1; dx++) {
          const xx = x + dx;
          if (xx < 0 || xx >= width) continue;
          const i = (yy * width + xx) * 4;
          r += data[i];
          g += data[i + 1];
          b += data[i + 2];
          n++;
        }
      }
      const o = (y * width + x) * 3;
      out[o] = r / n;
      out[o + 1] = g / n;
      out[o + 2] = b / n;
    }
  return out;
}

// { matches, share, box, cells, diff }: share is the share of matching
// pixels; box the rectangle around every pixel that differs ([x, y, w, h],
// null when none); cells the share of differing pixels in each cell of a
// 6x8 grid; diff the second picture dimmed with each differing pixel red.
function compareFrames(a, b, { tolerance = 24, reach = 1, share = 0.98, columns = 6, rows = 8 } = {}) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`pictures of different sizes: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  const { width, height } = a;
  const ba = blur3(a), bb = blur3(b);
  const diff = { width, height, data: Buffer.alloc(width * height * 4) };
  const cellCounts = new Array(columns * rows).fill(0);
  let same = 0, x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) {
      const p = y * width + x, o = p * 3, d = p * 4;
      let off = Infinity;
      for (let yy = Math.max(0, y - reach); yy <= Math.min(height - 1, y + reach); yy++)
        for (let xx = Math.max(0, x - reach); xx <= Math.min(width - 1, x + reach); xx++) {
          const q = (yy * width + xx) * 3;
          off = Math.min(off, Math.max(Math.abs(ba[o] - bb[q]), Math.abs(ba[o + 1] - bb[q + 1]), Math.abs(ba[o + 2] - bb[q + 2])));
        }
      if (off <= tolerance) {
        same++;
        const grey = (b.data[d] + b.data[d + 1] + b.data[d + 2]) / 12;
        diff.data.fill(grey, d, d + 3);
      } else {
        diff.data[d] = 255;
        cellCounts[Math.floor(y * rows / height) * columns + Math.floor(x * columns / width)]++;
        x0 = Math.min(x0, x);
        y0 = Math.min(y0, y);
        x1 = Math.max(x1, x);
        y1 = Math.max(y1, y);
      }
      diff.data[d + 3] = 255;
    }
  const cellPixels = (width / columns) * (height / rows);
  const matched = same / (width * height);
  return {
    matches: matched >= share,
    share: matched,
    box: x1 < 0 ? null : [x0, y0, x1 - x0 + 1, y1 - y0 + 1],
    cells: cellCounts.map((c) => c / cellPixels),
    diff
  };
}

module.exports = { compareFrames };
