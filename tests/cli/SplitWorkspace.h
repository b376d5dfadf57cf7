#pragma once
// A folder of pictures for command-line split tests, and the split run on it.

#include "imaging/BmpImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace lumisplit::test {

class SplitWorkspace : public ::testing::Test {
protected:
    void Save(const CBmpImage& image, const std::string& name) {
        ASSERT_TRUE(image.Write(dir.File(name)));
    }
    CommandResult Split(const std::string& arguments) {
        return RunCommand(std::string(LUMISPLIT_CLI) + " split " + arguments);
    }
    // A file of the folder, quoted for the command line.
    std::string In(const std::string& name) const {
        return std::string("'") + dir.File(name) + "'";
    }

    TempDir dir;
};

} // namespace lumisplit::test
