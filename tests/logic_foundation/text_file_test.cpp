/*
 * Exercises the file helpers against a real file system, with a fresh TempDir for each test or
 * case. Reading is checked for how bytes become lines and for what it refuses to open. Atomic
 * writing is checked from both sides: the target must hold the new bytes, or the old ones after a
 * failure, and a directory count shows that no temporary was left behind. Links and permissions
 * are set up with direct system calls, so the helpers are not used to check themselves.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "os/text_file.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TextFile, ReadsLinesTheWayTextModeDoes)
{
    struct Case { const char* name; std::string bytes; Lines lines; };
    const Case cases[] = {
        {"empty file", "", {}},
        {"last line without an end", "a", {"a"}},
        {"CR LF ends", "a\r\nb\r\n", {"a", "b"}},
        {"LF ends and an empty line", "a\n\nb", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"a lone CR is kept", "a\rb\n", {"a\rb"}},
        {"a CR at the end is kept", "a\r", {"a\r"}},
        {"only one CR belongs to the end", "a\r\r\n", {"a\r"}},
        {"bytes kept as they are", " x ,\t\x95\x5C\n", {" x ,\t\x95\x5C"}},
    };
    TempDir tmp;
    for (const auto& c : cases) {
        WriteBytes(tmp / "f.txt", c.bytes);
        // The stale entry shows that a read replaces the caller's lines; for the empty file the
        // result must be no lines at all.
        Lines lines = {"stale"};
        EXPECT_TRUE(ReadTextLines(tmp / "f.txt", lines)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(TextFile, LineEndSplitAcrossReadChunksIsOneLineEnd)
{
    TempDir tmp;
    // The reader works in 64 KiB chunks; put the CR at the end of the first one.
    const std::string first(64 * 1024 - 1, 'x');
    // The 65535 x's and the CR fill exactly 65536 bytes, so the LF opens the second chunk. The
    // reader has to hold back its decision on a CR that ends a chunk, or the first line would keep
    // it.
    WriteBytes(tmp / "f.txt", first + "\r\n" + "y");
    Lines lines;
    ASSERT_TRUE(ReadTextLines(tmp / "f.txt", lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "y");
}

TEST(TextFile, ReadingRefusesWhatIsNotARegularFile)
{
    TempDir tmp;
    // Opening a pipe for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(mkfifo((tmp / "pipe").c_str(), 0600), 0);
    for (const std::string& path : {tmp / "missing", tmp.Path(), tmp / "pipe"}) {
        // Failure must also clear the output, so a caller that ignores the result does not go on
        // with old content.
        Lines lines = {"stale"};
        EXPECT_FALSE(ReadTextLines(path, lines)) << path;  // a pipe must not block
        EXPECT_TRUE(lines.empty());
        std::string bytes = "stale";
        EXPECT_FALSE(ReadWholeFile(path, bytes)) << path;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(TextFile, ExistsForAnythingUnderTheName)
{
    TempDir tmp;
    WriteBytes(tmp / "file", "x");
    // The link's target does not exist, so a check that follows links would report nothing there;
    // the name itself is what counts.
    ASSERT_EQ(symlink("nowhere", (tmp / "dangling").c_str()), 0);
    EXPECT_TRUE(FileExists(tmp / "file"));
    EXPECT_TRUE(FileExists(tmp.Path()));
    EXPECT_TRUE(FileExists(tmp / "dangling"));
    EXPECT_FALSE(FileExists(tmp / "missing"));
    EXPECT_FALSE(FileExists(""));
}

TEST(TextFile, AtomicWriteCreatesAndReplaces)
{
    TempDir tmp;
    const std::string path = tmp / "f.dat";
    // The mode of a new file depends on the umask, so it is fixed here: 0666 without the bits of
    // 022 is 0644.
    const mode_t old = umask(022);
    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    EXPECT_EQ(ReadBytes(path), "first");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // like a file opened for writing

    chmod(path.c_str(), 0600);
    // The explicit length keeps the zero byte and the b after it; built from a plain literal the
    // string would end at "a".
    ASSERT_TRUE(WriteFileAtomic(path, std::string("a\0b", 3)));
    EXPECT_EQ(ReadBytes(path), std::string("a\0b", 3));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);  // an existing file keeps its permissions

    ASSERT_TRUE(WriteFileAtomic(path, ""));
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(CountEntries(tmp.Path()), 1);  // no temporaries left beside it
    // The umask belongs to the whole process and would otherwise carry over into later tests.
    umask(old);
}

TEST(TextFile, AtomicWriteGoesThroughASymbolicLink)
{
    TempDir tmp;
    WriteBytes(tmp / "real.ini", "old");
    ASSERT_EQ(symlink("real.ini", (tmp / "link.ini").c_str()), 0);
    ASSERT_TRUE(WriteFileAtomic(tmp / "link.ini", "new"));
    struct stat st;
    // lstat looks at the link itself. Renaming a temporary over link.ini would have turned it into
    // a plain file and left real.ini old.
    ASSERT_EQ(lstat((tmp / "link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(tmp / "real.ini"), "new");
}

TEST(TextFile, AtomicWriteFollowsTheUsersOwnLinksAndReplacesOneThatNamesNothing)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it names
        const char* written;  // the plain file that holds the new bytes
    };
    // Link targets are relative to the folder holding the link. In the last row nothing can be
    // followed to a file, so the link a.ini itself gives way to a plain file.
    const Case cases[] = {
        {"a chain of two links", {{"a.ini", "b.ini"}, {"b.ini", "sub/real.ini"}}, "sub/real.ini"},
        {"a link through a linked folder", {{"a.ini", "linked/real.ini"}, {"linked", "sub"}}, "sub/real.ini"},
        {"a link that names nothing", {{"a.ini", "sub/missing.ini"}}, "a.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        std::filesystem::create_directory(tmp / "sub");
        WriteBytes(tmp / "sub/real.ini", "old");
        // A link may be made before its target exists, so the order of the rows is free.
        for (const auto& [name, target] : c.links) {
            ASSERT_EQ(symlink(target.c_str(), (tmp / name).c_str()), 0);
        }
        ASSERT_TRUE(WriteFileAtomic(tmp / "a.ini", "new"));
        EXPECT_EQ(ReadBytes(tmp / c.written), "new");
        struct stat st;
        ASSERT_EQ(lstat((tmp / c.written).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // Only real.ini may be in the folder; for the link that names nothing this also shows that
        // sub/missing.ini was not created.
        EXPECT_EQ(CountEntries(tmp / "sub"), 1) << "no temporary stays beside the file";
    }
}

TEST(TextFile, FailedAtomicWriteLeavesTargetAndNoTemporary)
{
    TempDir tmp;
    WriteBytes(tmp / "plain", "x");
    std::filesystem::create_directory(tmp / "adir");
    WriteBytes(tmp / "adir/inside", "keep");
    struct Case { const char* name; std::string path; };
    const Case cases[] = {
        {"directory does not exist", tmp / "missing/f.dat"},
        {"a path component is a file", tmp / "plain/f.dat"},
        {"a directory is in the way", tmp / "adir"},
        {"no file name", tmp.Dir()},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteFileAtomic(c.path, "data")) << c.name;
    }
    EXPECT_EQ(ReadBytes(tmp / "plain"), "x");
    EXPECT_EQ(ReadBytes(tmp / "adir/inside"), "keep");
    // The count does not go into subfolders: plain and adir are the two entries, and adir is
    // counted separately.
    EXPECT_EQ(CountEntries(tmp.Path()), 2);
    EXPECT_EQ(CountEntries(tmp / "adir"), 1);
}

TEST(TextFile, ReadOnlyFileIsNotReplaced)
{
    // The directory is writable, so only the file's own permission can stop the rename. Root
    // may write anything: the check runs in a child that gives root up first.
    TempDir tmp;
    const std::string path = tmp / "settings.ini";
    WriteBytes(path, "old");
    chmod(path.c_str(), 0444);
    // mkdtemp gives the directory mode 0700. Left so, a child that has given up root would be
    // stopped by the directory, and the file's own permission would go untested.
    chmod(tmp.Path().c_str(), 0777);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change it. Exit code
        // 2 keeps a failed change of user apart from a wrong result.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(2);
        }
        // _exit skips destructors and exit handlers, so the child's copy of tmp does not delete
        // the directory the parent still has to look at. Code 0 means the write was refused.
        _exit(WriteFileAtomic(path, "new") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(CountEntries(tmp.Path()), 1);
}

TEST(TextFile, RemoveAndMakeDirectory)
{
    TempDir tmp;
    WriteBytes(tmp / "f", "x");
    EXPECT_TRUE(RemoveFile(tmp / "f"));
    EXPECT_FALSE(FileExists(tmp / "f"));
    // The name is gone by now, and removing a missing file counts as failure.
    EXPECT_FALSE(RemoveFile(tmp / "f"));
    EXPECT_FALSE(RemoveFile(tmp.Path()));  // never a directory

    EXPECT_TRUE(MakeDirectory(tmp / "data/"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "data"));
    // An existing directory is reported as failure, so false does not mean that the directory is
    // absent.
    EXPECT_FALSE(MakeDirectory(tmp / "data"));
    EXPECT_FALSE(MakeDirectory(tmp / "a/b"));  // one level only
}

}  // namespace
