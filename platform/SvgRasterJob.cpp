#include "platform/SvgRasterJob.h"

#include <SDL.h>

#include <chrono>
#include <utility>

#include "platform/SvgRaster.h"

#ifdef __EMSCRIPTEN__
// SDL_image's rasteriser, built as SDL_image builds it (IMG_svg.c): the same
// library calls, so the same pixels. tools/web.sh puts its headers beside the
// page's libraries.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include <nanosvg/nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvg/nanosvgrast.h>
#undef free
#undef malloc
#undef memcpy
#undef memset
#undef qsort
#undef realloc
#undef sscanf
#undef strchr
#undef strcmp
#undef strncmp
#undef strncpy
#undef strlen
#undef strstr
#undef strtol
#undef strtoll
#undef acosf
#undef atan2f
#undef cosf
#undef ceilf
#undef fabs
#undef fabsf
#undef floorf
#undef fmodf
#undef pow
#undef sinf
#undef sqrt
#undef sqrtf
#undef tanf
#undef roundf
#pragma clang diagnostic pop

// nsvgRasterize's work (IMG_LoadSizedSVG_RW's call of it) cut into steps:
// each shape's fill, then its stroke, is flattened and sorted in one step and
// its rows run a few at a time, the active edges kept between steps.
struct SvgRasterJob::Staged {
    NSVGimage* image = nullptr;
    NSVGrasterizer* r = nullptr;
    SurfaceHandle surface;
    float scale = 1.0f;
    NSVGshape* shape = nullptr;
    // The passes over the rows once every shape is drawn: alpha taken out of
    // the colours, then the colours of clear pixels taken from their neighbours.
    enum class Pass { Shapes, Unpremultiply, Defringe } pass = Pass::Shapes;
    int row = 0;           // the next row of an Unpremultiply or Defringe pass
    bool stroke = false;   // the part of `shape` to do: its fill, then its stroke
    bool started = false;  // the part's edges are made; its rows run from `y`
    NSVGactiveEdge* active = nullptr;
    int e = 0, y = 0;
    NSVGcachedPaint cache{};
    char fillRule = NSVG_FILLRULE_NONZERO;

    ~Staged() {
        if (r) nsvgDeleteRasterizer(r);
        if (image) nsvgDelete(image);
    }

    // Parses and sets up as IMG_LoadSizedSVG_RW and nsvgRasterize do; "" or what is wrong.
    std::string begin(std::string& svg, int width, int height) {
        image = nsvgParse(svg.data(), "px", 96.0f);
        if (!image || image->width <= 0.0f || image->height <= 0.0f) return "Couldn't parse SVG image";
        r = nsvgCreateRasterizer();
        if (!r) return "Couldn't create SVG rasterizer";
        scale = SDL_min(static_cast<float>(width) / image->width, static_cast<float>(height) / image->height);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(SDL_ceilf(image->width * scale)),
                                                     static_cast<int>(SDL_ceilf(image->height * scale)), 32,
                                                     SDL_PIXELFORMAT_RGBA32));
        if (!surface) return SDL_GetError();
        r->bitmap = static_cast<unsigned char*>(surface->pixels);
        r->width = surface->w;
        r->height = surface->h;
        r->stride = surface->pitch;
        if (r->width > r->cscanline) {
            r->cscanline = r->width;
            r->scanline = static_cast<unsigned char*>(SDL_realloc(r->scanline, static_cast<size_t>(r->width)));
            if (!r->scanline) return "out of memory";
        }
        // The surface comes cleared, as nsvgRasterize clears its bitmap.
        shape = image->shapes;
        return "";
    }

    // Whether `shape`'s current part draws anything.
    bool partDraws() const {
        if (!(shape->flags & NSVG_FLAGS_VISIBLE)) return false;
        if (!stroke) return shape->fill.type != NSVG_PAINT_NONE;
        return shape->stroke.type != NSVG_PAINT_NONE && (shape->strokeWidth * scale) > 0.01f;
    }

    void nextPart() {
        started = false;
        if (!stroke) {
            stroke = true;
            return;
        }
        stroke = false;
        shape = shape->next;
    }

    void startPart() {
        const float tx = 0.0f, ty = 0.0f;
        nsvg__resetPool(r);
        r->freelist = nullptr;
        r->nedges = 0;
        if (stroke)
            nsvg__flattenShapeStroke(r, shape, scale);
        else
            nsvg__flattenShape(r, shape, scale);
        for (int i = 0; i < r->nedges; i++) {
            NSVGedge* edge = &r->edges[i];
            edge->x0 = tx + edge->x0;
            edge->y0 = (ty + edge->y0) * NSVG__SUBSAMPLES;
            edge->x1 = tx + edge->x1;
            edge->y1 = (ty + edge->y1) * NSVG__SUBSAMPLES;
        }
        if (r->nedges != 0) SDL_qsort(r->edges, static_cast<size_t>(r->nedges), sizeof(NSVGedge), nsvg__cmpEdge);
        nsvg__initPaint(&cache, stroke ? &shape->stroke : &shape->fill, shape->opacity);
        fillRule = stroke ? static_cast<char>(NSVG_FILLRULE_NONZERO) : shape->fillRule;
        active = nullptr;
        e = 0;
        y = 0;
        started = true;
    }

    // nsvg__rasterizeSortedEdges's rows from `y` up to `until`.
    void rows(int until) {
        const float tx = 0.0f, ty = 0.0f;
        const int maxWeight = (255 / NSVG__SUBSAMPLES);
        for (; y < until; y++) {
            SDL_memset(r->scanline, 0, static_cast<size_t>(r->width));
            int xmin = r->width;
            int xmax = 0;
            for (int s = 0; s < NSVG__SUBSAMPLES; ++s) {
                float scany = static_cast<float>(y * NSVG__SUBSAMPLES + s) + 0.5f;
                NSVGactiveEdge** step = &active;
                while (*step) {
                    NSVGactiveEdge* z = *step;
                    if (z->ey <= scany) {
                        *step = z->next;
                        nsvg__freeActive(r, z);
                    } else {
                        z->x += z->dx;
                        step = &((*step)->next);
                    }
                }
                for (;;) {
                    int changed = 0;
                    step = &active;
                    while (*step && (*step)->next) {
                        if ((*step)->x > (*step)->next->x) {
                            NSVGactiveEdge* t = *step;
                            NSVGactiveEdge* q = t->next;
                            t->next = q->next;
                            q->next = t;
                            *step = q;
                            changed = 1;
                        }
                        step = &(*step)->next;
                    }
                    if (!changed) break;
                }
                while (e < r->nedges && r->edges[e].y0 <= scany) {
                    if (r->edges[e].y1 > scany) {
                        NSVGactiveEdge* z = nsvg__addActive(r, &r->edges[e], scany);
                        if (z == nullptr) break;
                        if (active == nullptr) {
                            active = z;
                        } else if (z->x < active->x) {
                            z->next = active;
                            active = z;
                        } else {
                            NSVGactiveEdge* p = active;
                            while (p->next && p->next->x < z->x) p = p->next;
                            z->next = p->next;
                            p->next = z;
                        }
                    }
                    e++;
                }
                if (active != nullptr)
                    nsvg__fillActiveEdges(r->scanline, r->width, active, maxWeight, &xmin, &xmax, fillRule);
            }
            if (xmin < 0) xmin = 0;
            if (xmax > r->width - 1) xmax = r->width - 1;
            if (xmin <= xmax)
                nsvg__scanlineSolid(&r->bitmap[y * r->stride] + xmin * 4, xmax - xmin + 1, &r->scanline[xmin], xmin, y,
                                    tx, ty, scale, &cache);
        }
    }

    // nsvg__unpremultiplyAlpha's first loop, over rows [y0, y1).
    void unpremultiplyRows(int y0, int y1) {
        unsigned char* image = r->bitmap;
        const int w = r->width, stride = r->stride;
        for (int y = y0; y < y1; y++) {
            unsigned char* p = &image[y * stride];
            for (int x = 0; x < w; x++) {
                int cr = p[0], cg = p[1], cb = p[2], a = p[3];
                if (a != 0) {
                    p[0] = static_cast<unsigned char>(cr * 255 / a);
                    p[1] = static_cast<unsigned char>(cg * 255 / a);
                    p[2] = static_cast<unsigned char>(cb * 255 / a);
                }
                p += 4;
            }
        }
    }

    // Its second loop (the defringe), over rows [y0, y1).
    void defringeRows(int y0, int y1) {
        unsigned char* image = r->bitmap;
        const int w = r->width, h = r->height, stride = r->stride;
        for (int y = y0; y < y1; y++) {
            unsigned char* p = &image[y * stride];
            for (int x = 0; x < w; x++) {
                int cr = 0, cg = 0, cb = 0, a = p[3], n = 0;
                if (a == 0) {
                    if (x - 1 > 0 && p[-1] != 0) {
                        cr += p[-4];
                        cg += p[-3];
                        cb += p[-2];
                        n++;
                    }
                    if (x + 1 < w && p[7] != 0) {
                        cr += p[4];
                        cg += p[5];
                        cb += p[6];
                        n++;
                    }
                    if (y - 1 > 0 && p[-stride + 3] != 0) {
                        cr += p[-stride];
                        cg += p[-stride + 1];
                        cb += p[-stride + 2];
                        n++;
                    }
                    if (y + 1 < h && p[stride + 3] != 0) {
                        cr += p[stride];
                        cg += p[stride + 1];
                        cb += p[stride + 2];
                        n++;
                    }
                    if (n > 0) {
                        p[0] = static_cast<unsigned char>(cr / n);
                        p[1] = static_cast<unsigned char>(cg / n);
                        p[2] = static_cast<unsigned char>(cb / n);
                    }
                }
                p += 4;
            }
        }
    }

    // One piece of work; true when the picture is done.
    bool advance() {
        constexpr int RowsAPiece = 8, PassRowsAPiece = 64;
        if (pass != Pass::Shapes) {
            const int until = SDL_min(row + PassRowsAPiece, r->height);
            if (pass == Pass::Unpremultiply)
                unpremultiplyRows(row, until);
            else
                defringeRows(row, until);
            row = until;
            if (row < r->height) return false;
            row = 0;
            if (pass == Pass::Unpremultiply) {
                pass = Pass::Defringe;
                return false;
            }
            r->bitmap = nullptr;
            r->width = r->height = r->stride = 0;
            return true;
        }
        while (shape && !started && !partDraws()) nextPart();
        if (!shape) {
            pass = Pass::Unpremultiply;
            return false;
        }
        if (!started) {
            startPart();
            return false;
        }
        rows(SDL_min(y + RowsAPiece, r->height));
        if (y >= r->height) nextPart();
        return false;
    }
};
#else
struct SvgRasterJob::Staged {};
#endif

SvgRasterJob::SvgRasterJob(std::string svg, int w, int h) : w_(w), h_(h), svg_(std::move(svg)) {}

SvgRasterJob::~SvgRasterJob() = default;

bool SvgRasterJob::step(double budget) {
    if (finished_) return true;
#ifdef __EMSCRIPTEN__
    const auto t0 = std::chrono::steady_clock::now();
    if (!staged_) {
        staged_ = std::make_unique<Staged>();
        why_ = staged_->begin(svg_, w_, h_);
        if (!why_.empty()) {
            staged_.reset();
            return finished_ = true;
        }
    }
    do {
        if (staged_->advance()) {
            done_ = std::move(staged_->surface);
            staged_.reset();
            if (done_->w <= 0 || done_->h <= 0) {
                done_.reset();
                why_ = "it has no size";
            }
            return finished_ = true;
        }
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() < budget);
    return false;
#else
    (void)budget;
    done_ = rasteriseSvg(svg_, w_, h_, why_);
    return finished_ = true;
#endif
}

SurfaceHandle SvgRasterJob::take(std::string& why) {
    if (!done_) why = why_;
    return std::move(done_);
}
