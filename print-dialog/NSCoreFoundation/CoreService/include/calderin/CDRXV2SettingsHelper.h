// Base of the helpers the settings model owns: each keeps its model (not owned) and records what it is
// asked to do there, so that the framework's calls can be followed.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <string>

class CDRXV2PDEDataManager;

class CDRXV2SettingsHelper : public platform::Object {
public:
    explicit CDRXV2SettingsHelper(CDRXV2PDEDataManager* dataManager)
        : mDataManagerP(dataManager)
    {
    }
    CDRXV2PDEDataManager* getPDEDataManager() const { return mDataManagerP; }

protected:
    OSStatus record(std::string operation);

private:
    CDRXV2PDEDataManager* mDataManagerP;
};
