#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

class PrefsGroup;

// The game's persistent key-value store: one int, float or text value per case-sensitive
// key. Every key lives in memory; writes stay pending until save(), flush() or close(),
// which commit them all in one SQLite transaction. While a PrefsGroup is held, saves wait
// for its end, so changes that belong together (a price paid and the item it bought) reach
// the disk together or not at all. Without an open file it works in memory only. Errors are
// logged, never thrown.
class Prefs {
public:
  // The process-wide store.
  static Prefs& instance();

  // One store per process: no copies.
  Prefs(const Prefs&) = delete;
  // One store per process: no copies.
  Prefs& operator=(const Prefs&) = delete;

  // Opens or creates the store file, setting a damaged one aside; false only when even a
  // fresh file cannot be made (the store then keeps working in memory).
  bool open(const std::string& filePath);
  // Flushes pending writes, then lets go of the file; values stay readable in memory.
  void close();
  // True while a store file is open.
  bool isOpen() const;

  // Value stored under `key` as an int, or `def` when missing or of another kind.
  int getInt(std::string_view key, int def = 0) const;
  // Value stored under `key` as a float, or `def` when missing or of another kind.
  float getFloat(std::string_view key, float def = 0.0f) const;
  // Value stored under `key` as text, or `def` when missing or of another kind.
  std::string getString(std::string_view key, std::string_view def = "") const;

  // Stores an int under `key`, replacing any value of any kind.
  void setInt(std::string_view key, int v);
  // Stores a float under `key`, replacing any value of any kind.
  void setFloat(std::string_view key, float v);
  // Stores text under `key`, replacing any value of any kind.
  void setString(std::string_view key, std::string_view v);

  // True when `key` holds a value of any kind.
  bool hasKey(std::string_view key) const;
  // Commits every pending write in one transaction; does nothing without a file.
  void save();
  // What pause and quit call: same as save().
  void flush();
  // Number of keys written since the last successful save.
  std::size_t pendingCount() const;
  // Transactions committed to the file since the process started: a front end whose files
  // need copying to lasting storage (the browser's) copies them when this moves.
  std::uint64_t commits() const;

  // Drops every value and pending write and closes without saving, like a new process.
  void resetForTests();

private:
  friend class PrefsGroup;

  enum class Kind : std::uint8_t { Int = 0, Float = 1, Text = 2 };

  // One stored value; only the field matching `kind` is meaningful.
  struct Entry {
    Kind kind = Kind::Int;  // which field holds the value
    int intValue = 0;       // value when kind is Int
    float floatValue = 0;   // value when kind is Float
    std::string text{};     // value when kind is Text
    bool pending = false;   // written since the last successful save
  };

  // Hashes std::string and std::string_view alike so lookups never allocate.
  struct KeyHash {
    using is_transparent = void;  // enables heterogeneous lookup
    // Hash of the key's characters.
    std::size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };

  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  using Node = Map::value_type;
  using Rows = std::vector<std::pair<std::string, Entry>>;

  // What opening a file found in it.
  struct Load {
    Rows rows{};                             // every good row
    std::vector<std::string> badKeys{};      // keys of rows that cannot be read, as text
    std::vector<sqlite3_value*> badValues{};  // the same keys as stored, to delete them by
    bool unwritable = false;                 // the file opens but refuses every write
    std::string badCopy{};                   // copy of the file kept before bad rows go
    std::string copyError{};                 // why that copy could not be made
    Load() = default;
    // Frees the kept keys.
    ~Load();
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;
  };

  // Empty, in-memory store.
  Prefs();
  // Flushes and closes at process exit.
  ~Prefs();

  // Entry for `key`, created when missing and queued as pending.
  Entry& writable(std::string_view key);
  // A group begins: saves wait for the outermost group's end.
  void beginGroup();
  // A group ends: the outermost one commits what its saves asked for, in one transaction.
  void endGroup();
  // Opens `path` and checks it; on damage, sets it aside and makes a fresh one.
  bool openLocked(const std::string& path);
  // Connects to `path`, configures it and loads its rows; false on failure with `why` set
  // and `damaged` telling whether the file itself is bad.
  bool attach(const std::string& path, Load& load, std::string& why, bool& damaged);
  // Removes the open store's unreadable rows once a copy of the file is kept, with one line.
  void mendBadRows(Load& load);
  // Checks an open connection's file and loads its rows, skipping unreadable ones; false
  // with `why` set and `damaged` telling whether the file itself is bad. `fresh` says the
  // file holds nothing yet.
  static bool readRows(sqlite3* db, Load& load, std::string& why, bool& damaged, bool& fresh);
  // Reads the rows of a store that cannot be written (a read-only folder or file), without
  // creating any side file; false when even that fails.
  static bool readOnly(const std::string& path, Load& load, std::string& why);
  // Switches `db` to the write-ahead log; SQLITE_ROW unless it failed.
  static int useWriteAheadLog(sqlite3* db);
  // Prepares the transaction statements, and the upsert once the table exists; the result code.
  int prepareStatements();
  // Prepares the statement that inserts or updates one key; the result code.
  int prepareUpsert();
  // Makes a new store's table inside the open transaction; the result code.
  int createSchema();
  // Commits pending writes while the lock is held.
  void saveLocked();
  // Finalises statements and closes the connection.
  void detach();

  mutable std::mutex mutex_{};            // guards everything below
  Map values_{};                          // every key, loaded at open
  std::vector<Node*> pendingList_{};      // entries written since the last save
  std::string path_{};                    // open store file, empty when in memory only
  sqlite3* db_ = nullptr;                 // connection, null when in memory only
  sqlite3_stmt* beginStmt_ = nullptr;     // BEGIN IMMEDIATE
  sqlite3_stmt* commitStmt_ = nullptr;    // COMMIT
  sqlite3_stmt* rollbackStmt_ = nullptr;  // ROLLBACK
  sqlite3_stmt* upsertStmt_ = nullptr;    // insert or update one key
  bool schemaPending_ = false;            // a new store whose table the first save makes
  int groupDepth_ = 0;                    // groups held now; saves wait while above 0
  bool saveDeferred_ = false;             // a save was asked for inside the groups held
  std::uint64_t commits_ = 0;             // transactions committed since the process started
};

}  // namespace engine
