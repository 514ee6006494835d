#pragma once
// The desktop renderer's OpenGL 3.3 calls on WebGL 2 (OpenGL ES 3.0): the same names from the
// ES 3.0 header, and the few desktop-only ones the renderer asks about before it uses them.
#include <GLES3/gl3.h>

#include <cstdint>

typedef std::uint64_t GLuint64;

// The window's pictures are RGBA on the web; desktop GL takes them as BGRA.
#ifndef GL_BGRA
#define GL_BGRA GL_RGBA
#endif
// GPU timers are a desktop measuring aid; WebGL 2 has none without an extension.
#ifndef GL_TIME_ELAPSED
#define GL_TIME_ELAPSED 0x88BF
#endif

// Whole-picture copies came with GL 4.3: the renderer only calls this when the context is at
// least 4.3 or offers the copy extension, which a WebGL 2 context never is.
inline void glCopyImageSubData(GLuint, GLenum, GLint, GLint, GLint, GLint, GLuint, GLenum, GLint, GLint, GLint, GLint,
                               GLsizei, GLsizei, GLsizei) {}
// The timers' results: none on the web.
inline void glGetQueryObjectui64v(GLuint, GLenum, GLuint64* value) {
  if (value) *value = 0;
}
