/*
 * Wraps an SQLite connection and its statements so that handles are released by destructors and
 * errors show as false or empty results. A statement goes through Bind, Step and the column
 * readers, then Reset before it is bound again. SQL that does not compile leaves a null statement,
 * on which Bind and Reset do nothing and Step returns false, so callers can check once at the end.
 */
#include "library/SqliteDatabase.h"

#include <sqlite3.h>
#include <utility>

namespace library {

CSqliteStatement::CSqliteStatement(sqlite3* db, const char* sql)
{
    if (db && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
}

CSqliteStatement::~CSqliteStatement() { sqlite3_finalize(statement); }

// The source is left null, so the handle is finalized once.
CSqliteStatement::CSqliteStatement(CSqliteStatement&& other) noexcept
    : statement(std::exchange(other.statement, nullptr)), done(other.done)
{
}

CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(statement);
        statement = std::exchange(other.statement, nullptr);
        done = other.done;
    }
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before Step.
    if (statement)
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, int64_t value)
{
    if (statement)
        sqlite3_bind_int64(statement, index, value);
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, double value)
{
    if (statement)
        sqlite3_bind_double(statement, index, value);
    return *this;
}

CSqliteStatement& CSqliteStatement::BindBlob(int index, const void* data, size_t size)
{
    if (statement)
        sqlite3_bind_blob(statement, index, data, static_cast<int>(size), SQLITE_TRANSIENT);
    return *this;
}

bool CSqliteStatement::Step()
{
    done = false;
    if (!statement)
        return false;
    const int result = sqlite3_step(statement);
    // False from Step with done unset means an error, such as a locked database.
    done = result == SQLITE_DONE;
    return result == SQLITE_ROW;
}

void CSqliteStatement::Reset()
{
    if (statement) {
        sqlite3_reset(statement);
        // sqlite3_reset alone keeps the old values bound. The done flag stays as it was until the
        // next Step.
        sqlite3_clear_bindings(statement);
    }
}

std::string CSqliteStatement::Text(int column) const
{
    // Fetched before the byte count, as this call may convert the value to text and change its
    // size. NULL reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

int64_t CSqliteStatement::Integer(int column) const { return sqlite3_column_int64(statement, column); }
double CSqliteStatement::Real(int column) const { return sqlite3_column_double(statement, column); }

// Not a copy: the view ends with the next Step, Reset or the statement's end.
std::string_view CSqliteStatement::Blob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return data ? std::string_view(data, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string_view();
}

bool CSqliteDatabase::Open(const std::string& path)
{
    Close();
    // SQLite mostly hands out a handle even when opening fails, hence the Close. NOMUTEX means
    // that two threads must not use the connection at the same time.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Close();
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    return true;
}

void CSqliteDatabase::Close()
{
    // The v2 close waits for statements still alive, so one may outlast this object.
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
}

// Stops at the first statement that fails; a transaction begun before it can stay open for the
// caller to roll back.
bool CSqliteDatabase::Execute(const char* sql)
{
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string CSqliteDatabase::QueryText(const char* sql) const
{
    CSqliteStatement statement = Prepare(sql);
    return statement.Step() ? statement.Text(0) : std::string();
}

bool CSqliteDatabase::LastErrorIsDamage() const
{
    // The low byte is the basic code: an extended 267 is 0x10B and gives 11, SQLITE_CORRUPT.
    const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::string CSqliteDatabase::LastError() const { return db ? sqlite3_errmsg(db) : "not open"; }

} // namespace library
