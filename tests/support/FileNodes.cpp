/*
 * Creates FIFOs, character devices and folders in temporary folders and checks that a writer
 * refuses each one. MakeNode makes the node and FileTypeOf reads its type bits, which are compared
 * with the bits the kind should have. ExpectEveryNodeRefused runs one writer against each kind in
 * a fresh folder and checks the fault code, that the message names the node, that the node keeps
 * its type and that no entry is added.
 */
#include "support/FileNodes.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lumisplit::test {

const char* NameOf(NodeKind kind) {
    switch (kind) {
    case NodeKind::kFifo:
        return "FIFO";
    case NodeKind::kCharDevice:
        return "character device";
    case NodeKind::kFolder:
        return "folder";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

std::string MakeNode(const TempDir& dir, NodeKind kind, const std::string& name) {
    const std::string path = dir.File(name);
    switch (kind) {
    case NodeKind::kFifo:
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
        return path;
    case NodeKind::kCharDevice:
        // Major 1, minor 3: the null device.
        return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path : "/dev/null";
    case NodeKind::kFolder:
        EXPECT_TRUE(std::filesystem::create_directory(path)) << path;
        return path;
    }
    return path;
}

mode_t FileTypeOf(const std::string& path) {
    struct stat status {};
    // Masking with S_IFMT keeps only the type; a failed lstat gives 0, which matches no kind.
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

mode_t FileTypeOf(NodeKind kind) {
    switch (kind) {
    case NodeKind::kFifo:
        return S_IFIFO;
    case NodeKind::kCharDevice:
        return S_IFCHR;
    case NodeKind::kFolder:
        return S_IFDIR;
    }
    return 0;
}

void ExpectEveryNodeRefused(const std::string& name, Failure folderCode,
                            const std::function<Outcome(const std::string& node)>& write) {
    const auto filesIn = [](const TempDir& dir) {
        // Counts every entry, the node itself included.
        return std::distance(std::filesystem::directory_iterator(dir.path()), {});
    };
    for (const NodeKind kind : {NodeKind::kFifo, NodeKind::kCharDevice, NodeKind::kFolder}) {
        SCOPED_TRACE(NameOf(kind));
        const Failure code = kind == NodeKind::kFolder ? folderCode : Failure::kFileNotRegular;
        TempDir dir;
        const std::string node = MakeNode(dir, kind, name);
        // Taken after the node exists, so any file the writer leaves beside it changes the count.
        const auto files = filesIn(dir);
        const Outcome written = write(node);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.failure(), code);
        const std::string message = written.fault().Text();
        EXPECT_NE(message.find(node), std::string::npos) << message;
        // A writer that renamed a file over the node would change its type here.
        EXPECT_EQ(FileTypeOf(node), FileTypeOf(kind));
        EXPECT_EQ(filesIn(dir), files);
    }
}

} // namespace lumisplit::test
