// The browser's platform: files live in the page's memory and persist in its
// IndexedDB store (mounted and loaded by the page before the program starts).
#include <emscripten.h>

#include "engine/posix/platform.h"

namespace eng {

namespace {

// Copies the memory files to the store. A sync asked for while one runs is
// folded into one more run after it, so the last write always reaches the store.
EM_JS(void, persistFiles, (), {
    if (!Module.hbPersistent) return;
    if (Module.hbSyncing) {
        Module.hbSyncAgain = true;
        return;
    }
    Module.hbSyncing = true;
    const run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn('heartbox: saving to the browser store failed: ' + err);
            if (Module.hbSyncAgain) {
                Module.hbSyncAgain = false;
                run();
            } else {
                Module.hbSyncing = false;
            }
        });
    };
    run();
});

class WebPlatform : public PosixPlatform {
public:
    // Every durable write ends here (replaceFile syncs its folder), so each reaches the store.
    void syncFolder(const std::string&) override { persistFiles(); }
    // One page is one program; two tabs share the store as two saves of one player would.
    std::unique_ptr<FileLock> lockFile(const std::string&, bool& busy, std::string&) override {
        busy = false;
        return std::make_unique<FileLock>();
    }

protected:
    // The memory file needs no flush; the store's copy is made by syncFolder.
    // (fsync itself would wait for the store inside a call that cannot wait.)
    bool flushFile(int) override { return true; }
};

}  // namespace

Platform& nativePlatform() {
    static WebPlatform p;
    return p;
}

}  // namespace eng
