// A linked GLSL program from a vertex and a fragment shader. A shader that does not compile or
// link is logged with the driver's message and leaves the program invalid (0), never a crash.
#pragma once

class VGLShaderProgram
{
public:
    VGLShaderProgram() = default;
    ~VGLShaderProgram() { Destroy(); }
    VGLShaderProgram(const VGLShaderProgram&) = delete;
    VGLShaderProgram& operator=(const VGLShaderProgram&) = delete;

    // szName only names the program in messages. Needs a current GL context.
    bool Create(const char* szName, const char* szVertexSource, const char* szFragmentSource);
    void Destroy();
    bool IsValid() const { return m_iProgram != 0; }
    void Use() const;
    int GetUniform(const char* szName) const;

private:
    unsigned m_iProgram = 0;
};
