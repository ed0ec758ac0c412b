// The filter's environment vector.
#pragma once

class CCUPSFilterEnv {
public:
    virtual ~CCUPSFilterEnv() = default;
    void Attach(char** environment) { m_environment = environment; }
    char** GetFilterEnv() const { return m_environment; }

private:
    char** m_environment = nullptr;
};
