#pragma once

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Sets an environment variable (or, given nothing, removes it) for the life of the object
// and puts the old value back. TZ is read again at once, both times.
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
        const bool timeZone = std::string_view(name) == "TZ";
#ifdef _WIN32
        _putenv_s(name, value ? value->c_str() : "");  // an empty value removes it
        if (timeZone)
            _tzset();
#else
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
        if (timeZone)
            tzset();
#endif
    }

    const char* name_;
    std::optional<std::string> old_;
};

// The time zone (TZ) for the life of the object.
class ScopedTimeZone : public ScopedVariable {
public:
    explicit ScopedTimeZone(const std::string& zone) : ScopedVariable("TZ", zone) {}
};

// Variables set one after another for a while, such as one test, each put back when the
// object ends, the last set first. Setting one again stacks on the earlier value.
class ScopedVariables {
public:
    ScopedVariables() = default;
    ~ScopedVariables()
    {
        while (!set_.empty())
            set_.pop_back();
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

    void Set(const char* name, const std::optional<std::string>& value)
    {
        set_.push_back(std::make_unique<ScopedVariable>(name, value));
    }

private:
    std::vector<std::unique_ptr<ScopedVariable>> set_;
};
