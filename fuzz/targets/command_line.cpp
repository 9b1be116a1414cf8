// The command line: the input's NUL-separated parts are the arguments after the program's name.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Setup();
    std::vector<std::string> args;
    std::string part;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(part);
            part.clear();
        } else {
            part += static_cast<char>(data[i]);
        }
    }
    if (!part.empty()) args.push_back(part);
    Aisles::ParseCommandLine(args);
    return 0;
}
