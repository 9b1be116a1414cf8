/*
 * Gives tests a scratch directory that lives as long as its object, and a fixture that resets the
 * shared outside services before and after each test.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Paths.h"
#include "platform/outside/OutsideServices.h"
#include "support/EngineFixture.h"

namespace OutsideTest {

class TempDir {
public:
    TempDir() {
        // The process id separates test runs going on at once and the counter separates instances
        // within one run.
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("aisles-outside-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error_code a failed removal is not thrown out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        std::string p = File(name);
        // The temporary stream closes at the semicolon, so the file is complete before its path is
        // returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path path;
};

class OutsideFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        TestSupport::EngineTest::SetUp();
        Engine::OutsideServices::Reset();
    }
    void TearDown() override {
        Engine::OutsideServices::Reset();
        TestSupport::EngineTest::TearDown();
    }
};

}  // namespace OutsideTest
