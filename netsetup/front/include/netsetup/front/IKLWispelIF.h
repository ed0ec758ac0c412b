// What the setup pages need of the bundle's principal object: the reply channel to the assistant,
// the progress step reached in this run and the run's first result code. The principal object
// implements it; tests give a recording one. Main thread only.
#pragma once

#include <platform/core/Value.h>

#include <string>

class IKLWispelIF {
public:
    virtual ~IKLWispelIF() = default;

    // Hands one task dictionary (decimal texts, as the message protocol has them) to the reply channel.
    virtual void messageFromWispel(const platform::Value& message) = 0;

    // The highest progress step reported in this run (1 to 4); pages report a step only once.
    virtual int GetCurrentStepID() const = 0;
    virtual void SetCurrentStepID(int step) = 0;

    // Keeps only the first code of a run (and its text); later ones are dropped.
    virtual void setLastCode(int code, const std::string& text) = 0;
    // False when no code was recorded in this run.
    virtual bool getLastCode(int& code, std::string& text) const = 0;
};
