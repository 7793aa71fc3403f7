/*
 * Puts a thin layer between SQLite and its default VFS that can make one chosen disk operation
 * fail, or end the process there. Each open file is a small wrapper followed in memory by the real
 * VFS's own file, and calls pass through to that. Writes, truncates and syncs are first counted in
 * one plan shared by the whole process, which also lists them and says where to act and how. The
 * VFS must be installed before a database is opened under its name, and the plan set before the
 * operations it should count.
 */
#include "FaultVfs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>

namespace engine::testing {

namespace {

constexpr const char* kName = "pursuit-fault";

// SQLite sees just the base, which must stay the first member so that its pointer can be cast back
// to the wrapper. The real file lives in the same block of memory, and the role is a string
// literal, so neither is freed.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* role;
};

// A null name asks SQLite for its default VFS. The answer is kept, so every forwarded call reaches
// the same one.
sqlite3_vfs* realVfs() {
    static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<FaultFile*>(f)->real;
}

// Counts a point; returns the act to take there, or nothing.
bool actHere(sqlite3_file* f, const char* what, FaultAct* act) {
    FaultPlan& plan = faultPlan();
    // With counting off, operations pass through and leave no mark, so a test can prepare a
    // database without shifting the numbers of its points.
    if (!plan.counting)
        return false;
    // Raised before the comparison, so starting from zero the first operation is point 1. The
    // match is exact: after a failure, later operations go through as usual.
    ++plan.seen;
    // Gives entries such as "write wal" or "sync main", so a run can show what each number refers
    // to.
    plan.points.push_back(std::string(what) + " " + reinterpret_cast<FaultFile*>(f)->role);
    if (plan.seen != plan.at)
        return false;
    *act = plan.act;
    return true;
}

// Ends the process without destructors, exit handlers or flushing, so SQLite gets no chance to
// tidy up. Bytes already handed to the operating system stay in the files, and the exit status
// marks the death as planned.
[[noreturn]] void crash() {
    ::_exit(kCrashedStatus);
}

int xClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    // The real file has no methods if its open failed, and then there is nothing to close.
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
// A failure or a plain crash comes before any byte is written. A torn crash first writes the front
// half: 2048 bytes of a 4096-byte page, with the rest of the page as it was.
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    FaultAct act{};
    if (actHere(f, "write", &act)) {
        if (act == FaultAct::Fail)
            return SQLITE_IOERR_WRITE;
        if (act == FaultAct::TornCrash && n > 1)
            real(f)->pMethods->xWrite(real(f), buf, n / 2, off);
        crash();
    }
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
// There is no half-done truncate, so either kind of crash leaves the file at its old size.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    FaultAct act{};
    if (actHere(f, "truncate", &act)) {
        if (act == FaultAct::Fail)
            return SQLITE_IOERR_TRUNCATE;
        crash();
    }
    return real(f)->pMethods->xTruncate(real(f), size);
}
// Dies before the real sync. Earlier writes have reached the operating system, so they survive the
// death of the process.
int xSync(sqlite3_file* f, int flags) {
    FaultAct act{};
    if (actHere(f, "sync", &act)) {
        if (act == FaultAct::Fail)
            return SQLITE_IOERR_FSYNC;
        crash();
    }
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xLock(real(f), lock);
}
int xUnlock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// The shared-memory calls serve the WAL index. They are forwarded uncounted, so they never shift
// the numbering of the points.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), off, n, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

// Filled by position, so the order must follow SQLite's struct. Version 3 tells SQLite that the
// shared-memory and fetch entries are present, and the real file has to provide them as well.
const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

// Rollback journals and temporary files, among others, fall under "other".
const char* roleOf(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB)
        return "main";
    if (flags & SQLITE_OPEN_WAL)
        return "wal";
    return "other";
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<FaultFile*>(f);
    // The real file starts right behind the wrapper, in the extra room that szOsFile asks for.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->role = roleOf(flags);
    // Cleared first, so that if the real open fails and sets no methods, SQLite sees none here and
    // doesn't call close.
    file->base.pMethods = nullptr;
    const int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
    // The file's methods must be set even on failure when the real file has some, so that
    // SQLite closes it through us.
    if (file->real->pMethods)
        file->base.pMethods = &kMethods;
    return rc;
}

// Deletes are not counted, so removing a journal is never a point in the plan.
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return realVfs()->xDelete(realVfs(), name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs()->xAccess(realVfs(), name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) {
    return realVfs()->xDlOpen(realVfs(), name);
}
void xDlError(sqlite3_vfs*, int n, char* out) {
    realVfs()->xDlError(realVfs(), n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return realVfs()->xDlSym(realVfs(), h, sym);
}
void xDlClose(sqlite3_vfs*, void* h) {
    realVfs()->xDlClose(realVfs(), h);
}
int xRandomness(sqlite3_vfs*, int n, char* out) {
    return realVfs()->xRandomness(realVfs(), n, out);
}
int xSleep(sqlite3_vfs*, int us) {
    return realVfs()->xSleep(realVfs(), us);
}
int xCurrentTime(sqlite3_vfs*, double* out) {
    return realVfs()->xCurrentTime(realVfs(), out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return realVfs()->xGetLastError(realVfs(), n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return realVfs()->xCurrentTimeInt64(realVfs(), out);
}

} // namespace

// One plan for all files and connections of the process. It is returned by reference, so changes
// take effect from the next operation.
FaultPlan& faultPlan() {
    static FaultPlan plan;
    return plan;
}

// Can be called repeatedly: the statics build and register the VFS on the first call, and later
// ones just return the name.
const char* installFaultVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        // Version 2 covers the 64-bit clock below. The system-call hooks of version 3 are left out
        // and stay null.
        v.iVersion = 2;
        // SQLite allocates this many bytes per file, so it must cover the wrapper and the real
        // file behind it.
        v.szOsFile = static_cast<int>(sizeof(FaultFile)) + realVfs()->szOsFile;
        v.mxPathname = realVfs()->mxPathname;
        v.zName = kName;
        v.xOpen = xOpen;
        v.xDelete = xDelete;
        v.xAccess = xAccess;
        v.xFullPathname = xFullPathname;
        v.xDlOpen = xDlOpen;
        v.xDlError = xDlError;
        v.xDlSym = xDlSym;
        v.xDlClose = xDlClose;
        v.xRandomness = xRandomness;
        v.xSleep = xSleep;
        v.xCurrentTime = xCurrentTime;
        v.xGetLastError = xGetLastError;
        v.xCurrentTimeInt64 = xCurrentTimeInt64;
        return v;
    }();
    // SQLite keeps the address: the static itself is registered.
    static const bool registered = [] {
        // Zero keeps the system's VFS as the default, so just the connections opened with this
        // name meet the faults.
        sqlite3_vfs_register(&vfs, 0);
        return true;
    }();
    (void)registered;
    return kName;
}

} // namespace engine::testing
