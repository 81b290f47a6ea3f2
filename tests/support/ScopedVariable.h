#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable (or, given nothing, removes it) for the life of the object
// and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        Put(name, value);
    }
    ~ScopedVariable() { Put(name_, old_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    static void Put(const char* name, const std::optional<std::string>& value)
    {
#ifdef _WIN32
        _putenv_s(name, value ? value->c_str() : "");  // an empty value removes it
#else
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
#endif
    }

    const char* name_;
    std::optional<std::string> old_;
};
