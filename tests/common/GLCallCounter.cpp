// Interposes the fixed-function entry points that the drawing code calls.
// Definitions in the executable win over those of libGL; each one counts and
// forwards to the next definition (the real one) found by dlsym.
#include "common/GLCallCounter.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<std::uint64_t> gCalls{0};

void* Real(const char* name)
{
    void* function = dlsym(RTLD_NEXT, name);
    if (function == nullptr) {
        std::fprintf(stderr, "GL call counter: %s not found\n", name);
        std::abort();
    }
    return function;
}

}  // namespace

std::uint64_t BG_GLCallCount()
{
    return gCalls.load();
}

#define BG_COUNT_VOID(name, params, args)                                         \
    extern "C" void name params                                                   \
    {                                                                             \
        static auto real = reinterpret_cast<void(*) params>(Real(#name));         \
        ++gCalls;                                                                 \
        real args;                                                                \
    }
#define BG_COUNT_RET(type, name, params, args)                                    \
    extern "C" type name params                                                   \
    {                                                                             \
        static auto real = reinterpret_cast<type(*) params>(Real(#name));         \
        ++gCalls;                                                                 \
        return real args;                                                         \
    }

BG_COUNT_VOID(glBegin, (GLenum mode), (mode))
BG_COUNT_VOID(glEnd, (), ())
BG_COUNT_VOID(glVertex2f, (GLfloat x, GLfloat y), (x, y))
BG_COUNT_VOID(glVertex2fv, (const GLfloat* v), (v))
BG_COUNT_VOID(glTexCoord2f, (GLfloat s, GLfloat t), (s, t))
BG_COUNT_VOID(glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))
BG_COUNT_VOID(glColor3fv, (const GLfloat* v), (v))
BG_COUNT_VOID(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
BG_COUNT_VOID(glEnable, (GLenum cap), (cap))
BG_COUNT_VOID(glDisable, (GLenum cap), (cap))
BG_COUNT_VOID(glBindTexture, (GLenum target, GLuint texture), (target, texture))
BG_COUNT_VOID(glBlendFunc, (GLenum s, GLenum d), (s, d))
BG_COUNT_VOID(glAlphaFunc, (GLenum f, GLclampf r), (f, r))
BG_COUNT_VOID(glPushMatrix, (), ())
BG_COUNT_VOID(glPopMatrix, (), ())
BG_COUNT_VOID(glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
BG_COUNT_VOID(glRotatef, (GLfloat a, GLfloat x, GLfloat y, GLfloat z), (a, x, y, z))
BG_COUNT_VOID(glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
BG_COUNT_VOID(glClipPlane, (GLenum plane, const GLdouble* equation), (plane, equation))
BG_COUNT_VOID(glLineWidth, (GLfloat width), (width))
BG_COUNT_VOID(glLineStipple, (GLint factor, GLushort pattern), (factor, pattern))
BG_COUNT_VOID(glListBase, (GLuint base), (base))
BG_COUNT_VOID(glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists))
BG_COUNT_VOID(glPushAttrib, (GLbitfield mask), (mask))
BG_COUNT_VOID(glPopAttrib, (), ())
BG_COUNT_RET(GLenum, glGetError, (), ())
