// The baseline of the facade's benchmarks: a document parsed by the XML layer alone.
#pragma once

#include <netsetup/core/CKLMemoryStream.h>
#include <netsetup/xml-script/CKLXmlDocument.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

inline void fillStream(CKLMemoryStream& stream, const std::string& text)
{
    stream.Clear();
    stream.Open(KL_OPEN_MODE_WRITE);
    stream.Write(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    stream.Close();
}

// The best of a few parses, in seconds.
inline double parseSeconds(const std::string& text, int passes = 3)
{
    double best = 0;
    for (int pass = 0; pass < passes; ++pass) {
        CKLMemoryStream stream;
        fillStream(stream, text);
        auto start = std::chrono::steady_clock::now();
        CKLXmlDocument document;
        document.Load(stream);
        benchmark::DoNotOptimize(document.GetRootElement());
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (pass == 0 || seconds < best)
            best = seconds;
    }
    return best;
}
