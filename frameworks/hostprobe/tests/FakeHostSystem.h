// A host system whose answers a test sets field by field.
#pragma once

#include <hostprobe/QBHostSystem.h>

#include <memory>

// Each override hands back the matching field as it is at that moment, so a test can change an
// answer between two calls. Apart from the version, the optionals and lists start empty, which
// stands for a host that cannot tell.
struct FakeHostSystem : QBHostSystem {
    std::optional<std::string> version = "10.15.7";
    std::optional<std::string> locale;
    std::vector<std::string> languages;
    std::vector<std::string> locales;
    std::optional<std::string> consoleUser;
    std::optional<QBFileSystemStatistics> statistics;
    // Collects each path asked for, in call order, so that tests can check both which path was
    // used and how often.
    std::vector<std::filesystem::path> statisticsAsked;
    QBRunningApplication self;
    std::vector<QBRunningApplication> running;
    std::vector<QBNetworkService> services;

    std::optional<std::string> productVersion() override { return version; }
    std::optional<std::string> currentLocaleIdentifier() override { return locale; }
    std::vector<std::string> preferredLanguages() override { return languages; }
    std::vector<std::string> availableLocaleIdentifiers() override { return locales; }
    std::optional<std::string> consoleUserName() override { return consoleUser; }
    std::optional<QBFileSystemStatistics> fileSystemStatistics(const std::filesystem::path& path) override
    {
        statisticsAsked.push_back(path);
        return statistics;
    }
    QBRunningApplication currentApplication() override { return self; }
    std::vector<QBRunningApplication> runningApplications() override { return running; }
    std::vector<QBNetworkService> networkServices() override { return services; }
};

// Installs a fresh fake for the lifetime of the test fixture.
struct FakeHostFixture {
    // Must stay declared before scope: members are initialized in order, and scope is built from
    // host. Tests keep using this pointer to change the answers.
    std::shared_ptr<FakeHostSystem> host = std::make_shared<FakeHostSystem>();
    QBScopedHostSystem scope { host };
};
