// Reads one attribute of the "DInfo" element of a model's device-information file, keeping the
// attributes of the last file read so that several questions about one file read it once. No lock:
// one reader belongs to one facade and is asked from one thread at a time.
#pragma once

#include <map>
#include <string>

class CKLSFDeviceInfo {
public:
    // 0 found (value set), -1 the file cannot be opened, -3 a null path or name, -5 not found or
    // the file cannot be read; the value changes only on 0.
    int GetDeviceProperty(const char* filePath, const char* name, std::string& value);

private:
    std::string m_cachedPath;
    std::map<std::string, std::string> m_cachedProperties;
};
