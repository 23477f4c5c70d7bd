#pragma once
// A thin owner of one SQLite connection and its prepared statements. Values reach SQL only
// as bound parameters.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace library {

class CSqliteStatement {
public:
    CSqliteStatement() = default;
    CSqliteStatement(sqlite3* db, const char* sql);
    ~CSqliteStatement();
    CSqliteStatement(CSqliteStatement&& other) noexcept;
    CSqliteStatement& operator=(CSqliteStatement&& other) noexcept;
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;

    bool Valid() const { return statement != nullptr; }
    // Parameters count from 1.
    CSqliteStatement& Bind(int index, std::string_view text);
    CSqliteStatement& Bind(int index, int64_t value);
    CSqliteStatement& Bind(int index, double value);
    CSqliteStatement& BindBlob(int index, const void* data, size_t size);
    // True while a row is there; Done tells a finished statement from a failed one.
    bool Step();
    bool Done() const { return done; }
    void Reset();

    std::string Text(int column) const;
    int64_t Integer(int column) const;
    double Real(int column) const;
    std::string_view Blob(int column) const;

private:
    sqlite3_stmt* statement = nullptr;
    bool done = false;
};

class CSqliteDatabase {
public:
    CSqliteDatabase() = default;
    ~CSqliteDatabase() { Close(); }
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    // Opens (creating) the file; ":memory:" for a database in memory. False when it cannot.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db != nullptr; }

    // Runs fixed SQL (no values in it); false on any error.
    bool Execute(const char* sql);
    CSqliteStatement Prepare(const char* sql) const { return CSqliteStatement(db, sql); }
    // The first column of the first row of fixed SQL, as text; empty on error.
    std::string QueryText(const char* sql) const;
    std::string LastError() const;
    // The last error said the file is damaged or no database (not busy, not unwritable).
    bool LastErrorIsDamage() const;

private:
    sqlite3* db = nullptr;
};

} // namespace library
