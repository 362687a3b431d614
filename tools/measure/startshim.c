/* Preloaded into a program by tools/measure/start.sh: reports when the first
 * frame was presented (time since SHIM_T0, read before the process was forked), the peak
 * resident memory (VmHWM), and what the start spent in the SDL, SDL_image and
 * SDL_ttf calls it wraps, plus when the first file of each kind was opened.
 * SHIM_EXIT_AFTER seconds after the first present it writes its report to
 * SHIM_OUT and ends the process. SHIM_DETAIL=1 also reads the resident memory
 * around every wrapped call (slower: used for the breakdown, not the timing). */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

/* Seconds to keep between two presents; 0 turns the pacing off. */
static double presentGap;
/* Name of the GL function to call after each present, or null for none. */
static const char* glAfterPresent;
/* t0 is wall-clock time in seconds, the others are spans. firstPresent counts from t0 and doubles
   as the phase flag: negative means the program is still starting, and it is set once and never
   reset. */
static double t0, exitAfter = 5, firstPresent = -1, maxSeconds = 60;
static long presents;
static int detail;
static const char* outPath;
/* Above 0 while the shim itself opens files on this thread. Its own fopen calls go through the
   wrapper below, and opened() must not take them for the program's. */
static __thread int busy;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

/* Indexes both cats and catName, so the order must agree with the names on the next line; C_N
   stays last as the count. */
enum { C_INIT, C_WINDOW, C_RENDERER, C_AUDIO, C_SVG, C_FONT, C_TEXT, C_TEXTURE, C_N };
static const char* catName[C_N] = {"sdl_init", "window", "renderer", "audio_open", "svg", "font_open", "text", "texture"};
/* Totals for one kind of call. end() adds to the "All" fields every time and to the "Start" fields
   only while no frame has been presented. */
struct Cat {
    double secsStart, secsAll; /* before the first present / in all */
    long callsStart, callsAll;
    long rssStartKb; /* resident growth across its calls before the first present (detail) */
    long long bytesStart, bytesAll; /* pixels made (surfaces, textures), 4 bytes a pixel */
};
static struct Cat cats[C_N];

#define MAXEV 64
/* rss and hwm stay 0 unless SHIM_DETAIL is on. Text longer than 47 characters is cut off, and
   events past MAXEV are dropped. */
static struct { double t; long rss, hwm; char what[48]; } events[MAXEV];
static int nEvents;
static int seenSounds, seenData, seenSvg, seenFont;

/* The real-time clock is needed because t0 may come from another process through SHIM_T0; both
   must count from the same origin. With t0 at 1000.25 and the clock at 1000.75, since() gives 0.5. */
static double nowReal(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}
static double since(void) { return nowReal() - t0; }

/* Gives the current and the peak resident size in kB, as the kernel prints them; both are 0 if the
   status file can't be opened. */
static void memory(long* rss, long* hwm) {
    *rss = *hwm = 0;
    busy++;
    FILE* f = fopen("/proc/self/status", "r");
    if (f) {
        char line[256];
        while (fgets(line, sizeof line, f)) {
            if (!strncmp(line, "VmRSS:", 6)) *rss = atol(line + 6);
            if (!strncmp(line, "VmHWM:", 6)) *hwm = atol(line + 6);
        }
        fclose(f);
    }
    busy--;
}

static void event(const char* what) {
    /* Only the start is logged, so anything to be recorded has to be passed in before firstPresent
       is set. */
    if (nEvents >= MAXEV || firstPresent >= 0) return;
    int i = nEvents++;
    events[i].t = since();
    if (detail) memory(&events[i].rss, &events[i].hwm);
    snprintf(events[i].what, sizeof events[i].what, "%s", what);
}

static void report(void) {
    pthread_mutex_lock(&lock);
    long rss, hwm;
    memory(&rss, &hwm);
    busy++;
    /* Without SHIM_OUT the report goes to stderr. If the file can't be created, nothing is written
       and the process still ends. */
    FILE* f = outPath ? fopen(outPath, "w") : stderr;
    if (f) {
        /* If no frame was ever presented, firstPresent is still -1 and the line reads -1000.0. */
        fprintf(f, "first_present_ms %.1f\nhwm_kb %ld\nrss_kb %ld\npresents %ld\n", firstPresent * 1000, hwm, rss,
                presents);
        /* Pixel bytes are turned back into millions of pixels: a 1000 by 1000 surface was counted
           as 4,000,000 bytes and prints as 1.00. */
        for (int c = 0; c < C_N; ++c)
            fprintf(f, "cat %s start_ms %.1f start_calls %ld start_rss_kb %ld start_mpix %.2f all_ms %.1f all_calls %ld all_mpix %.2f\n",
                    catName[c], cats[c].secsStart * 1000, cats[c].callsStart, cats[c].rssStartKb,
                    cats[c].bytesStart / 4 / 1e6, cats[c].secsAll * 1000, cats[c].callsAll, cats[c].bytesAll / 4 / 1e6);
        for (int i = 0; i < nEvents; ++i)
            fprintf(f, "event %.1f %ld %ld %s\n", events[i].t * 1000, events[i].rss, events[i].hwm, events[i].what);
        /* The close also flushes. The watchdog leaves through _exit, which does not flush stdio
           buffers, so without it the report could be lost. */
        if (f != stderr) fclose(f);
    }
    busy--;
    pthread_mutex_unlock(&lock);
}

static void* watchdog(void* arg) {
    (void)arg;
    for (;;) {
        usleep(20000);
        double s = since();
        /* Both limits count from t0, not from the loading of the shim. With the defaults, a first
           frame at 1.2 s ends the run at the first poll after 6.2 s; a program that never presents
           is ended after 60 s. */
        if ((firstPresent >= 0 && s >= firstPresent + exitAfter) || s >= maxSeconds) {
            report();
            /* Ends all threads at once without running exit handlers, so the program's own
               shutdown neither delays the end nor takes place. */
            _exit(0);
        }
    }
    return NULL;
}

/* Runs while the library is being loaded, before the program's main, so the settings are in place
   when the first wrapped SDL call arrives. */
__attribute__((constructor)) static void start(void) {
    const char* e = getenv("SHIM_T0");
    t0 = e ? atof(e) : nowReal();
    if ((e = getenv("SHIM_EXIT_AFTER"))) exitAfter = atof(e);
    if ((e = getenv("SHIM_MAX_SECONDS"))) maxSeconds = atof(e);
    outPath = getenv("SHIM_OUT");
    /* Any value other than "finish" selects glFlush. */
    if ((e = getenv("SHIM_GL"))) glAfterPresent = !strcmp(e, "finish") ? "glFinish" : "glFlush";
    /* Turns a rate into a gap: 30 gives about 0.033 s. Zero and negative rates are left out, which
       also avoids dividing by zero. */
    if ((e = getenv("SHIM_PRESENT_FPS")) && atof(e) > 0) presentGap = 1 / atof(e);
    detail = getenv("SHIM_DETAIL") && atoi(getenv("SHIM_DETAIL"));
    /* The programs it starts must not load the shim again. */
    unsetenv("LD_PRELOAD");
    /* Comes after t0 and detail are set, since event() uses both. */
    event("libraries loaded");
    pthread_t th;
    pthread_create(&th, NULL, watchdog, NULL);
}

/* Declares a pointer to the next definition of the same symbol after this library, which is the
   one the program would have called. Each wrapper has its own static copy, so the lookup is done
   on the first call only. The types listed must match the wrapped function exactly, as the cast
   hides a mismatch. */
#define REAL(ret, name, ...)                                   \
    static ret (*real)(__VA_ARGS__);                           \
    if (!real) real = (ret(*)(__VA_ARGS__))dlsym(RTLD_NEXT, name)

/* A measurement in progress: begin() fills it, the wrapper holds it on its stack during the real
   call, and end() books it under category c. */
struct Span { double t; long rss, hwm; int c; };
static struct Span begin(int c) {
    /* The clock is read before the memory, so in detail mode the cost of reading the status file
       is part of the measured time. */
    struct Span s = {nowReal(), 0, 0, c};
    if (detail && firstPresent < 0) memory(&s.rss, &s.hwm);
    return s;
}
static void end(struct Span s, long long bytes) {
    /* Taken first, so that the memory read further down isn't counted. */
    double d = nowReal() - s.t;
    struct Cat* k = &cats[s.c];
    k->secsAll += d;
    k->callsAll++;
    k->bytesAll += bytes;
    /* A call that begins before the first present and ends after it is booked in the totals only.
       If firstPresent is still negative here it was so in begin() too, so s.rss holds a real
       reading. */
    if (firstPresent < 0) {
        k->secsStart += d;
        k->callsStart++;
        k->bytesStart += bytes;
        if (detail) {
            long rss, hwm;
            memory(&rss, &hwm);
            k->rssStartKb += rss - s.rss;
        }
    }
}

/* Having the library's own name, this wrapper is found first by the dynamic linker. The pair of
   events places the call on the timeline, while the span adds its duration to the totals. */
int SDL_Init(Uint32 flags) {
    REAL(int, "SDL_Init", Uint32);
    event("SDL_Init begins");
    struct Span s = begin(C_INIT);
    int r = real(flags);
    end(s, 0);
    event("SDL_Init ends");
    return r;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    REAL(SDL_Window*, "SDL_CreateWindow", const char*, int, int, int, int, Uint32);
    event("window begins");
    struct Span s = begin(C_WINDOW);
    SDL_Window* r = real(title, x, y, w, h, flags);
    end(s, 0);
    event("window ends");
    return r;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* win, int index, Uint32 flags) {
    REAL(SDL_Renderer*, "SDL_CreateRenderer", SDL_Window*, int, Uint32);
    event("renderer begins");
    struct Span s = begin(C_RENDERER);
    SDL_Renderer* r = real(win, index, flags);
    end(s, 0);
    event("renderer ends");
    return r;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed) {
    REAL(SDL_AudioDeviceID, "SDL_OpenAudioDevice", const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    event("audio device begins");
    struct Span s = begin(C_AUDIO);
    SDL_AudioDeviceID r = real(device, iscapture, desired, obtained, allowed);
    end(s, 0);
    event("audio device ends");
    return r;
}

SDL_Surface* IMG_LoadSizedSVG_RW(SDL_RWops* src, int w, int h) {
    REAL(SDL_Surface*, "IMG_LoadSizedSVG_RW", SDL_RWops*, int, int);
    struct Span s = begin(C_SVG);
    SDL_Surface* r = real(src, w, h);
    /* Widened before multiplying, so a very large picture can't overflow an int. A 512 by 256
       picture counts 524288 bytes; a failed load counts as a call with 0 bytes. */
    end(s, r ? (long long)r->w * r->h * 4 : 0);
    return r;
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    REAL(TTF_Font*, "TTF_OpenFont", const char*, int);
    struct Span s = begin(C_FONT);
    TTF_Font* r = real(file, ptsize);
    end(s, 0);
    return r;
}

/* Shares the text category with the wrapped variant below; the pixels come from the finished
   surface, as the size isn't known beforehand. */
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg) {
    REAL(SDL_Surface*, "TTF_RenderUTF8_Blended", TTF_Font*, const char*, SDL_Color);
    struct Span s = begin(C_TEXT);
    SDL_Surface* r = real(font, text, fg);
    end(s, r ? (long long)r->w * r->h * 4 : 0);
    return r;
}

SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg, Uint32 wrap) {
    REAL(SDL_Surface*, "TTF_RenderUTF8_Blended_Wrapped", TTF_Font*, const char*, SDL_Color, Uint32);
    struct Span s = begin(C_TEXT);
    SDL_Surface* r = real(font, text, fg, wrap);
    end(s, r ? (long long)r->w * r->h * 4 : 0);
    return r;
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    REAL(SDL_Texture*, "SDL_CreateTextureFromSurface", SDL_Renderer*, SDL_Surface*);
    struct Span s = begin(C_TEXTURE);
    SDL_Texture* r = real(renderer, surface);
    /* The size is read from the source surface, so both it and the new texture have to exist. */
    end(s, r && surface ? (long long)surface->w * surface->h * 4 : 0);
    return r;
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    REAL(SDL_Texture*, "SDL_CreateTexture", SDL_Renderer*, Uint32, int, int, int);
    struct Span s = begin(C_TEXTURE);
    SDL_Texture* r = real(renderer, format, access, w, h);
    /* Counted at 4 bytes a pixel whatever the format, so that the report's division by 4 gives
       pixels again. */
    end(s, r ? (long long)w * h * 4 : 0);
    return r;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    REAL(void, "SDL_RenderPresent", SDL_Renderer*);
    real(renderer);
    if (glAfterPresent) { /* SHIM_GL=flush|finish: what a GL flush after each present changes */
        static void (*gl)(void);
        /* Asked for through SDL, so the shim needs no link to a GL library. If nothing is found,
           the lookup is repeated at the next present. */
        if (!gl) gl = (void (*)(void))SDL_GL_GetProcAddress(glAfterPresent);
        if (gl) gl();
    }
    if (presentGap > 0) { /* hold presents to SHIM_PRESENT_FPS, for trying a paced loop */
        static double last;
        double n = nowReal();
        /* With a gap of 33 ms and 10 ms gone since the last present, it sleeps the remaining 23
           ms. The first present has no predecessor and is never held. */
        if (last > 0 && n - last < presentGap) usleep((useconds_t)((presentGap - (n - last)) * 1e6));
        /* Read again after the sleep, so the next gap counts from the moment this present was let
           go. */
        last = nowReal();
    }
    if (firstPresent < 0) {
        /* Must come before firstPresent is set, because event() ignores everything from then on. */
        event("first frame presented");
        firstPresent = since();
    }
    presents++;
}

/* The first file of each kind the program opens marks a phase of its start. */
static void opened(const char* path) {
    /* Skips the shim's own files and anything opened after the start phase. */
    if (busy || !path || firstPresent >= 0) return;
    /* The length checks below keep the suffix comparison inside the string: "a.svg" has length 5
       and is compared from index 1. The branches are exclusive, so one path marks at most one
       phase. */
    size_t n = strlen(path);
    if (!seenSounds && strstr(path, "sounds.json")) {
        seenSounds = 1;
        event("opens sounds.json");
    } else if (!seenData && n > 5 && !strcmp(path + n - 5, ".json") && (strstr(path, "/scenes/") || strstr(path, "/templates/"))) {
        seenData = 1;
        event("opens the first scene or template");
    } else if (!seenSvg && n > 4 && !strcmp(path + n - 4, ".svg")) {
        seenSvg = 1;
        event("opens the first picture");
    } else if (!seenFont && n > 4 && !strcmp(path + n - 4, ".ttf")) {
        seenFont = 1;
        event("opens the first font");
    }
}

FILE* fopen(const char* path, const char* mode) {
    REAL(FILE*, "fopen", const char*, const char*);
    /* Marked before the real call, so a path that is tried and not found counts as opened too. */
    opened(path);
    return real(path, mode);
}
/* A separate symbol, used by code built for large files; without this wrapper its opens would be
   missed. The same holds for open64. */
FILE* fopen64(const char* path, const char* mode) {
    REAL(FILE*, "fopen64", const char*, const char*);
    opened(path);
    return real(path, mode);
}
int open(const char* path, int flags, ...) {
    REAL(int, "open", const char*, int, ...);
    va_list ap;
    va_start(ap, flags);
    mode_t m = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    opened(path);
    return real(path, flags, m);
}
int open64(const char* path, int flags, ...) {
    REAL(int, "open64", const char*, int, ...);
    va_list ap;
    va_start(ap, flags);
    mode_t m = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    opened(path);
    return real(path, flags, m);
}
/* The path is judged as given and not resolved against dir, so a scene file opened relative to its
   own folder doesn't match "/scenes/". */
int openat(int dir, const char* path, int flags, ...) {
    REAL(int, "openat", int, const char*, int, ...);
    va_list ap;
    va_start(ap, flags);
    mode_t m = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    opened(path);
    return real(dir, path, flags, m);
}
