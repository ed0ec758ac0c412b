// The system messages of the plug-in and their parameter blocks.
//
// Every block begins with its own size in bytes and the block version, then the system reference; the
// sender builds it zero-filled. The layouts are fixed for 64-bit and checked below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class Bundle;
class Object;
namespace print {
class PlugInCallback;
}
} // namespace platform

class CDRXV2System;

enum : std::uint32_t {
    kDRXSystemMessageCocoaPDEInitialize = 5000,
    kDRXSystemMessageCocoaPDEPanelsForType = 5001,
    kDRXSystemMessageCocoaPDETerminate = 5002,
};

inline constexpr std::uint32_t kDRXSystemMessageBlockVersion = 0x10000;

// What every block begins with.
struct SNSSystemMessageHeader {
    std::uint32_t mSize;
    std::uint32_t mVersion;
    CDRXV2System* mSystemP;
};

struct SNSCocoaPDEInitializeNestedData {
    std::uint32_t mSize;
    std::uint32_t mVersion;
    std::uint32_t mVersion2;
    std::uint32_t mReserved;
    void* mReservedP;
};

struct SNSCocoaPDEInitializeData {
    std::uint32_t mSize;
    std::uint32_t mVersion;
    // In: the entry object's system (none at first); out: the system made for this message.
    CDRXV2System* mSystemP;
    SNSCocoaPDEInitializeNestedData mNested;
    std::uint8_t mReserved[24];
    platform::Bundle* mBundleP;
};

struct SNSCocoaPDEPanelsForTypeData {
    std::uint32_t mSize;
    std::uint32_t mVersion;
    CDRXV2System* mSystemP;
    const std::string* mTypeP;
    platform::print::PlugInCallback* mHostP;
    // Out: an array of the pane objects, holding one reference that the reader of the block takes over.
    platform::Object* mPanelsP;
};

struct SNSCocoaPDETerminateData {
    std::uint32_t mSize;
    std::uint32_t mVersion;
    // In; none when the message returns.
    CDRXV2System* mSystemP;
};

static_assert(sizeof(SNSCocoaPDEInitializeNestedData) == 24);
static_assert(sizeof(SNSCocoaPDEInitializeData) == 72);
static_assert(offsetof(SNSCocoaPDEInitializeData, mBundleP) == 64);
static_assert(sizeof(SNSCocoaPDEPanelsForTypeData) == 40);
static_assert(sizeof(SNSCocoaPDETerminateData) == 16);
static_assert(offsetof(SNSCocoaPDEInitializeData, mSystemP) == offsetof(SNSSystemMessageHeader, mSystemP));
static_assert(offsetof(SNSCocoaPDEPanelsForTypeData, mSystemP) == offsetof(SNSSystemMessageHeader, mSystemP));
static_assert(offsetof(SNSCocoaPDETerminateData, mSystemP) == offsetof(SNSSystemMessageHeader, mSystemP));
