#pragma once
// Plain file access for the program's text files: existence, reading by lines or whole,
// replacing a file atomically, removing a file and making one directory. Paths are byte strings
// as the file system holds them. Nothing here locks a file or reports to the user.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// True when anything (file, directory, link) exists under the name.
bool FileExists(const std::string& path);

// Reads the file line by line. A line ends at LF; a CR directly before the LF is not part of the
// line; a last line without a line end is still returned; empty lines are kept, but a file that
// ends with a line end has no empty line after it. False (lines empty) when the name is not a
// regular file that can be opened and read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// The same, handing each line to onLine in file order without keeping them all. False when the
// file cannot be opened or a read fails part way (lines already handed on stay handed on).
bool ForEachTextLine(const std::string& path, const std::function<void(std::string_view line)>& onLine);
// The file's bytes, unchanged. False (bytes empty) when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces the file's content with bytes, or creates it. The bytes go to a hidden temporary file
// beside the target, which is flushed to disk and then renamed over the target, so the target
// holds either its old or its new content, never a part. A target that is a symbolic link of this
// user's own is written through to the file it names (a link that names nothing is replaced);
// a link another user owns is refused, as the target's directory is when it is another user's
// link, so that nobody can point the user's saves at a file of the user's. An existing target
// keeps its permission bits; a new one gets 0666 less the umask. False, with errno telling why,
// the target untouched and no temporary left behind, when any step fails (also when an existing
// target is not writable). A temporary that an earlier save of the same target left behind when
// it was killed is removed first.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Removes one file (not a directory). True when it was removed.
bool RemoveFile(const std::string& path);

// Creates one directory level with mode 0777 less the umask. A trailing '/' is allowed. True
// when it was created.
bool MakeDirectory(const std::string& path);
// Creates one directory level that only its owner may enter: mode 0700 whatever the umask. True
// when it was created with that mode.
bool MakePrivateDirectory(const std::string& path);

// True when path is a directory in which this process may create and replace files (its
// permissions allow it and the file system is not mounted read-only).
bool DirectoryWritable(const std::string& path);
