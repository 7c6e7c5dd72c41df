// Windows' OpenGL library exports the functions of OpenGL 1.1 only; the
// driver hands out the newer ones the renderer calls (buffer and
// framebuffer objects) through wglGetProcAddress once a context is current.
// Defined here under their own names, the callers stay as on Linux, where
// the GL library exports them all.
#include <windows.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstdio>

namespace {

// The driver's entry point; every context of the process shares the driver.
template <typename Function>
Function EntryPoint(const char* name) {
  const PROC found = wglGetProcAddress(name);
  if (!found) {
    std::fprintf(stderr, "The OpenGL driver lacks %s\n", name);
    std::abort();
  }
  return reinterpret_cast<Function>(reinterpret_cast<void*>(found));
}

}  // namespace

#define KARVELO_GL_ENTRY(Type, name, parameters, arguments) \
  extern "C" void APIENTRY name parameters {                \
    static const Type function = EntryPoint<Type>(#name);    \
    function arguments;                                      \
  }
#define KARVELO_GL_QUERY(Result, Type, name, parameters, arguments) \
  extern "C" Result APIENTRY name parameters {                      \
    static const Type function = EntryPoint<Type>(#name);           \
    return function arguments;                                      \
  }

KARVELO_GL_ENTRY(PFNGLGENBUFFERSPROC, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
KARVELO_GL_ENTRY(PFNGLDELETEBUFFERSPROC, glDeleteBuffers, (GLsizei n, const GLuint* buffers),
                 (n, buffers))
KARVELO_GL_ENTRY(PFNGLBINDBUFFERPROC, glBindBuffer, (GLenum target, GLuint buffer),
                 (target, buffer))
KARVELO_GL_ENTRY(PFNGLBUFFERDATAPROC, glBufferData,
                 (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                 (target, size, data, usage))
KARVELO_GL_ENTRY(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers, (GLsizei n, GLuint* framebuffers),
                 (n, framebuffers))
KARVELO_GL_ENTRY(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers,
                 (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
KARVELO_GL_ENTRY(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer, (GLenum target, GLuint framebuffer),
                 (target, framebuffer))
KARVELO_GL_ENTRY(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer,
                 (GLenum target, GLenum attachment, GLenum renderbufferTarget,
                  GLuint renderbuffer),
                 (target, attachment, renderbufferTarget, renderbuffer))
KARVELO_GL_QUERY(GLenum, PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus,
                 (GLenum target), (target))
KARVELO_GL_ENTRY(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers,
                 (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
KARVELO_GL_ENTRY(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers,
                 (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
KARVELO_GL_ENTRY(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer,
                 (GLenum target, GLuint renderbuffer), (target, renderbuffer))
KARVELO_GL_ENTRY(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage,
                 (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
                 (target, internalformat, width, height))
