/*
 * Compiles and links a vertex and a fragment shader and owns the resulting program id, where 0
 * means no program. Create goes through Compile for each stage and logs a failure through InfoLog,
 * ending with the id at 0.
 */
#include "engine/backend/gl/VGLShaderProgram.h"

#include "engine/base/VMessageLog.h"

#include <epoxy/gl.h>

#include <string>

namespace {

std::string InfoLog(GLuint object, bool bProgram)
{
    // The reported length includes the terminating zero, so an 11-character message gives 12. At
    // least one byte is kept for an empty log, and returning through c_str() cuts the padding off.
    GLint length = 0;
    bProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
             : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 1), '\0');
    bProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
             : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.c_str();
}

GLuint Compile(const char* szName, GLenum stage, const char* szSource)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &szSource, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    VMessageLog::Warning("Shader '%s' (%s) does not compile: %s", szName,
                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool VGLShaderProgram::Create(const char* szName, const char* szVertexSource, const char* szFragmentSource)
{
    // Frees an earlier program first, so Create may be called again; if the new one fails, the old
    // one is gone too.
    Destroy();
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    const GLuint vertex = Compile(szName, GL_VERTEX_SHADER, szVertexSource);
    const GLuint fragment = Compile(szName, GL_FRAGMENT_SHADER, szFragmentSource);
    if (vertex && fragment) {
        m_iProgram = glCreateProgram();
        glAttachShader(m_iProgram, vertex);
        glAttachShader(m_iProgram, fragment);
        glLinkProgram(m_iProgram);
    }
    // A shader still attached is only marked and goes away with the program; deleting 0 is
    // ignored.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    if (m_iProgram)
        glGetProgramiv(m_iProgram, GL_LINK_STATUS, &ok);
    if (m_iProgram && ok != GL_TRUE) {
        // The log must be read before Destroy deletes the program.
        VMessageLog::Warning("Shader '%s' does not link: %s", szName, InfoLog(m_iProgram, true).c_str());
        Destroy();
    }
    return IsValid();
}

void VGLShaderProgram::Destroy()
{
    if (m_iProgram)
        glDeleteProgram(m_iProgram);
    m_iProgram = 0;
}

void VGLShaderProgram::Use() const
{
    glUseProgram(m_iProgram);
}

int VGLShaderProgram::GetUniform(const char* szName) const
{
    return m_iProgram ? glGetUniformLocation(m_iProgram, szName) : -1;
}
