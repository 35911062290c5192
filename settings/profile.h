#pragma once
// Typed reads and writes of single keys of the program's settings file, <program>.ini beside the
// program. Values are stored as text in the private-profile format (see os/private_profile.h).
// Without a batch every write replaces the file at once; between BeginBatch and CommitBatch reads
// and writes work on one in-memory copy of the file, which CommitBatch writes back in one atomic
// replacement, so a whole save is either all in the file or not at all.

#include <cstdint>
#include <memory>
#include <string>

#include "os/module_file.h"
#include "os/win_types.h"

class ProfileText;

class CProfile {
public:
    explicit CProfile(ModuleHandle module = nullptr);
    virtual ~CProfile();  // commits a batch that is still open
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    const std::string& GetPath() const { return m_path; }  // empty when it could not be formed

    // Reads the file once; later reads and writes use that copy until CommitBatch.
    void BeginBatch();
    // Writes the copy back if any write changed it, and ends the batch. True when the file holds
    // every write of the batch; false when it could not be written (it keeps its old content).
    bool CommitBatch();
    bool InBatch() const { return m_batch != nullptr; }

    // Writes: true when the key was written (in a batch: into the copy).
    bool WriteString(const char* section, const char* key, const char* text);
    bool WriteInt(const char* section, const char* key, int value);         // "%d"
    bool WriteColor(const char* section, const char* key, Color color);     // decimal of the value
    bool WriteByte(const char* section, const char* key, std::uint8_t value);  // 0-255
    bool WriteBool(const char* section, const char* key, bool value);       // 1 or 0
    bool WriteDouble(const char* section, const char* key, double value);   // "%f", point separator

    // The stored integer, the caller's default only when the key is missing.
    void GetInt(const char* section, const char* key, int& out, int defaultValue);
    // The stored integer; a missing key or a stored -1 gives the default.
    void ReadInt(const char* section, const char* key, int& out, int defaultValue);
    void ReadInt(const char* section, const char* key, Color& out, Color defaultValue);
    // Missing or -1 gives the default; otherwise true only for exactly 1.
    void ReadBool(const char* section, const char* key, bool& out, bool defaultValue);
    // The value's text (at most 511 bytes, never ending inside a double-byte character).
    void ReadString(const char* section, const char* key, std::string& out, const char* defaultText);
    // Through the text: an empty or missing value gives the default, otherwise the leading number
    // of the text (0 when it has none).
    void ReadIntText(const char* section, const char* key, int& out, int defaultValue);
    void ReadByteText(const char* section, const char* key, std::uint8_t& out, std::uint8_t defaultValue);  // low 8 bits
    void ReadDouble(const char* section, const char* key, double& out, double defaultValue);

    static constexpr std::size_t kTextBufferSize = 512;

private:
    int ReadIntRaw(const char* section, const char* key, int defaultValue);

    ModuleHandle m_module = nullptr;
    std::string m_path;
    std::unique_ptr<ProfileText> m_batch;
};
