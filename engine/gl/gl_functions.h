/*
 * Keeps one macro list of GL functions and expands it twice: here into the members of Functions,
 * and in Load into the lookups that fill them. An entry added to the list is therefore declared
 * and loaded together. The pointers start null, so Load must have returned true before any of them
 * is called. After that the struct is a plain table of pointers with no tie to the loader, and a
 * holder such as BlurFilter keeps its own copy. Setting GL_GLES_PROTOTYPES to 0 before the include
 * leaves the header's types, constants and pointer types but no function declarations, so nothing
 * here needs a GL library at link time.
 */
#pragma once

// The GL entry points the renderer uses, loaded by name at start so one build works with an
// OpenGL ES 3.0 context and with a desktop OpenGL 3.3 core one (the calls below are in both).
// This folder is the only part of the project that includes GL headers.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// X(Name, NAME): glName, whose pointer type is PFNGLNAMEPROC.
#define TILETABLE_GL_FUNCTIONS(X)                                             \
  X(ActiveTexture, ACTIVETEXTURE)                                             \
  X(AttachShader, ATTACHSHADER)                                               \
  X(BindBuffer, BINDBUFFER)                                                   \
  X(BindFramebuffer, BINDFRAMEBUFFER)                                         \
  X(BindTexture, BINDTEXTURE)                                                 \
  X(BindVertexArray, BINDVERTEXARRAY)                                         \
  X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                     \
  X(BlitFramebuffer, BLITFRAMEBUFFER)                                         \
  X(BufferData, BUFFERDATA)                                                   \
  X(BufferSubData, BUFFERSUBDATA)                                             \
  X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                           \
  X(Clear, CLEAR)                                                             \
  X(ClearColor, CLEARCOLOR)                                                   \
  X(ColorMask, COLORMASK)                                                     \
  X(CompileShader, COMPILESHADER)                                             \
  X(CreateProgram, CREATEPROGRAM)                                             \
  X(CreateShader, CREATESHADER)                                               \
  X(CullFace, CULLFACE)                                                       \
  X(DeleteBuffers, DELETEBUFFERS)                                             \
  X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                   \
  X(DeleteProgram, DELETEPROGRAM)                                             \
  X(DeleteShader, DELETESHADER)                                               \
  X(DeleteTextures, DELETETEXTURES)                                           \
  X(DeleteVertexArrays, DELETEVERTEXARRAYS)                                   \
  X(DepthFunc, DEPTHFUNC)                                                     \
  X(DepthMask, DEPTHMASK)                                                     \
  X(Disable, DISABLE)                                                         \
  X(DrawArrays, DRAWARRAYS)                                                   \
  X(DrawElements, DRAWELEMENTS)                                               \
  X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)                             \
  X(Enable, ENABLE)                                                           \
  X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                         \
  X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                               \
  X(FrontFace, FRONTFACE)                                                     \
  X(GenBuffers, GENBUFFERS)                                                   \
  X(GenFramebuffers, GENFRAMEBUFFERS)                                         \
  X(GenerateMipmap, GENERATEMIPMAP)                                           \
  X(GenTextures, GENTEXTURES)                                                 \
  X(GenVertexArrays, GENVERTEXARRAYS)                                         \
  X(GetError, GETERROR)                                                       \
  X(GetFramebufferAttachmentParameteriv, GETFRAMEBUFFERATTACHMENTPARAMETERIV) \
  X(GetIntegerv, GETINTEGERV)                                                 \
  X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                     \
  X(GetProgramiv, GETPROGRAMIV)                                               \
  X(GetShaderInfoLog, GETSHADERINFOLOG)                                       \
  X(GetShaderiv, GETSHADERIV)                                                 \
  X(GetString, GETSTRING)                                                     \
  X(GetUniformLocation, GETUNIFORMLOCATION)                                   \
  X(LinkProgram, LINKPROGRAM)                                                 \
  X(PixelStorei, PIXELSTOREI)                                                 \
  X(PolygonOffset, POLYGONOFFSET)                                             \
  X(ReadPixels, READPIXELS)                                                   \
  X(ShaderSource, SHADERSOURCE)                                               \
  X(TexImage2D, TEXIMAGE2D)                                                   \
  X(TexParameteri, TEXPARAMETERI)                                             \
  X(Uniform1f, UNIFORM1F)                                                     \
  X(Uniform1i, UNIFORM1I)                                                     \
  X(Uniform2f, UNIFORM2F)                                                     \
  X(Uniform3fv, UNIFORM3FV)                                                   \
  X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                       \
  X(UseProgram, USEPROGRAM)                                                   \
  X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                                 \
  X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                 \
  X(Viewport, VIEWPORT)

// Called as gl.Clear(GL_COLOR_BUFFER_BIT) and so on.
struct Functions {
// Turns one list entry into one member: X(Clear, CLEAR) becomes PFNGLCLEARPROC Clear = nullptr.
// The name is given twice because the preprocessor cannot change letter case, and the pointer
// types are spelled in capitals. A misspelt second argument names a type that does not exist and
// stops the build, while a misspelt first one still compiles and shows up when Load asks for the
// function by that name. The null default gives Load a known start, and calling a member before it
// is filled is a call through a null pointer.
#define TILETABLE_GL_MEMBER(Name, NAME) PFNGL##NAME##PROC Name = nullptr;
  // Every entry is required: Load returns false when even one lookup gives null, so a function
  // that only one of the two kinds of context offers would keep the renderer from starting on the
  // other. The macro supplies its own semicolon, which is why none follows here. The helper macro
  // is undefined right after use so that its name does not spread to files including this header,
  // but the list itself stays defined, because Load expands it again.
  TILETABLE_GL_FUNCTIONS(TILETABLE_GL_MEMBER)
#undef TILETABLE_GL_MEMBER

  // Finds every entry point; false, with `error` listing the missing ones, when any is.
  bool Load(void* (*getProc)(const char*), std::string& error);
};

}  // namespace engine::gl
