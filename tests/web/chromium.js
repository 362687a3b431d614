// Where the browser tests find Chromium, and the flag only root needs.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

// A browser named without a folder is looked for on PATH.
function onPath(name) {
  if (name.includes('/')) return name;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir, name);
    if (fs.existsSync(p)) return p;
  }
  return name;
}

// The browser named (a script's --chromium PATH), else $CHROMIUM, else
// chromium on PATH.
function chromiumPath(named) {
  return onPath(named || process.env.CHROMIUM || 'chromium');
}

// The value after --chromium in argv, if any.
function chromiumArg(argv = process.argv) {
  const at = argv.indexOf('--chromium');
  return at > 0 ? argv[at + 1] : undefined;
}

// Chromium's sandbox cannot start as root; users keep it.
function sandboxFlags() {
  return process.getuid?.() === 0 ? ['--no-sandbox'] : [];
}

module.exports = { chromiumArg, chromiumPath, sandboxFlags };
