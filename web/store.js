// The page's lasting store: each store "file" (the player's is /pursuit/prefs.db) is one
// IndexedDB record holding the JSON text the module reads and writes (key -> [kind, value]).
//
// The module works on a copy in memory, read before it starts; every commit replaces the
// copy at once and writes the whole text in one IndexedDB transaction with strict durability
// (on disk when it completes, unlike localStorage, which the browser writes out when it
// likes). Writes go one at a time, the newest text each time, so a slow disk never queues a
// backlog. A write that fails is tried again every second with the newest text, and the page
// shows why in a line on top of the game until one succeeds: nothing is lost while the page
// stays open. The store of an older page (one localStorage entry) is read once and carried
// over.
"use strict";

(function () {
  const DATABASE = "pursuit";
  const RECORDS = "stores";
  const LEGACY = "pursuit:"; // localStorage name prefix of the older page's store
  const RETRY_MS = 1000;

  const FULL = "Progress can't be saved: storage is full";
  const UNAVAILABLE = "Progress can't be saved: storage is not available in this browser";

  const texts = new Map(); // path -> the newest text (null: removed)
  const unsaved = new Map(); // path -> the newest text not yet known to be on disk
  const temporary = (path) => path.startsWith("/tmp/");
  let database = null;
  let writing = false;
  let retry = 0;
  let problem = "";
  // Paths whose stored text could not be read: their changes are laid over it once it can.
  const unread = new Set();
  const legacy = new Set(); // paths whose older localStorage entry goes once carried over
  const storedPaths = new Set(); // the records' names, as read at load (for names set aside)
  const idleWaiters = [];

  const notice = (text) => {
    problem = text;
    const line = document.getElementById("notice");
    if (!line) return;
    line.textContent = text;
    line.style.display = text ? "block" : "none";
  };

  const failure = (error) => {
    const name = error && error.name;
    return name === "QuotaExceededError" || /quota|full|space/i.test(String(error && error.message))
      ? FULL
      : UNAVAILABLE;
  };

  const request = (r) =>
    new Promise((resolve, reject) => {
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });

  const openDatabase = () =>
    new Promise((resolve, reject) => {
      let opening;
      try {
        opening = window.indexedDB.open(DATABASE, 1);
      } catch (e) {
        reject(e);
        return;
      }
      opening.onupgradeneeded = () => opening.result.createObjectStore(RECORDS);
      opening.onsuccess = () => {
        const db = opening.result;
        db.onversionchange = () => db.close();
        resolve(db);
      };
      opening.onerror = () => reject(opening.error);
      opening.onblocked = () => reject(new Error("the store is blocked by another tab"));
    });

  const transaction = (mode) =>
    database.transaction(RECORDS, mode, mode === "readwrite" ? { durability: "strict" } : undefined);

  const legacyText = (path) => {
    try {
      return window.localStorage.getItem(LEGACY + path);
    } catch (e) {
      return null;
    }
  };

  const forgetLegacy = (path) => {
    try {
      window.localStorage.removeItem(LEGACY + path);
    } catch (e) {
      // nothing to forget where there is no localStorage
    }
  };

  // The stored text of `path`, or null; the older page's entry when there is no record yet.
  async function readStored(path) {
    const stored = await request(transaction("readonly").objectStore(RECORDS).get(path));
    if (typeof stored === "string") return { text: stored, legacy: false };
    const old = legacyText(path);
    return { text: old, legacy: old !== null };
  }

  // A store opened while its text could not be read started from defaults: what was changed
  // since is laid over the stored text, key by key, so that neither is lost.
  const removedUnread = new Map(); // path -> keys removed while its text was unread
  const merged = (path, stored, changed) => {
    const removed = removedUnread.get(path) || new Set();
    removedUnread.delete(path);
    if (!stored || changed === null) return changed;
    let base;
    try {
      base = JSON.parse(stored);
    } catch (e) {
      return changed; // the module moves a damaged entry aside when it next opens it
    }
    if (!base || typeof base !== "object" || Array.isArray(base)) return changed;
    const over = JSON.parse(changed);
    for (const key of Object.keys(over)) base[key] = over[key];
    for (const key of removed) if (!(key in over)) delete base[key];
    return JSON.stringify(base);
  };

  const settleIdle = () => {
    if (writing || unsaved.size) return;
    while (idleWaiters.length) idleWaiters.shift()();
  };

  function scheduleRetry() {
    if (retry) return;
    retry = window.setTimeout(() => {
      retry = 0;
      write();
    }, RETRY_MS);
  }

  async function connect() {
    if (database) return true;
    try {
      database = await openDatabase();
    } catch (e) {
      notice(UNAVAILABLE);
      return false;
    }
    for (const path of Array.from(unread)) {
      try {
        const stored = await readStored(path);
        if (unsaved.has(path)) {
          const text = merged(path, stored.text, unsaved.get(path));
          unsaved.set(path, text);
          texts.set(path, text);
        } else if (stored.text !== null) {
          texts.set(path, stored.text);
        }
        unread.delete(path);
      } catch (e) {
        database = null;
        notice(failure(e));
        return false;
      }
    }
    return true;
  }

  // Writes the newest unsaved text of each path, one transaction at a time.
  async function write() {
    if (writing) return;
    writing = true;
    try {
      // A store that could not be read is read as soon as it can be, changed or not.
      if (unread.size && !(await connect())) {
        scheduleRetry();
        return;
      }
      while (unsaved.size) {
        if (!(await connect())) {
          scheduleRetry();
          return;
        }
        const [path, text] = unsaved.entries().next().value;
        try {
          const tx = transaction("readwrite");
          const records = tx.objectStore(RECORDS);
          if (text === null) records.delete(path);
          else records.put(text, path);
          const done = new Promise((resolve, reject) => {
            tx.oncomplete = resolve;
            tx.onabort = () => reject(tx.error || new Error("the write was cancelled"));
            tx.onerror = () => reject(tx.error);
          });
          if (tx.commit) tx.commit(); // sent now, so a closing page still finishes it
          await done;
        } catch (e) {
          if (problem !== failure(e))
            console.error("pursuit-web: cannot save " + path + ": " + (e && e.name) + " " + (e && e.message));
          notice(failure(e));
          if (e && e.name === "InvalidStateError") database = null; // closed under us
          scheduleRetry();
          return;
        }
        if (unsaved.get(path) === text) unsaved.delete(path);
        if (legacy.delete(path)) forgetLegacy(path);
      }
      if (problem) {
        console.log("pursuit-web: progress saved again");
        notice("");
      }
    } finally {
      writing = false;
      settleIdle();
    }
  }

  window.pursuitStore = {
    FULL,
    UNAVAILABLE,

    // Reads the player's store before the module starts (the only one a page reads back).
    async load(path) {
      if ("storage" in navigator && navigator.storage.persist)
        navigator.storage.persist().catch(() => {}); // asked for, not counted on
      try {
        if (!(await connect())) throw new Error("no database");
        const stored = await readStored(path);
        const names = await request(transaction("readonly").objectStore(RECORDS).getAllKeys());
        for (const name of names) storedPaths.add(name);
        if (stored.text !== null) texts.set(path, stored.text);
        if (stored.legacy) {
          legacy.add(path);
          // Carried over: written as a record now, the old entry removed once it is.
          unsaved.set(path, stored.text);
          write();
        }
      } catch (e) {
        unread.add(path);
        notice(database ? failure(e) : UNAVAILABLE);
        database = null;
        scheduleRetry();
      }
    },

    // The module's side (engine/prefs/PrefsDbWeb.cpp): null when absent.
    read(path) {
      return texts.has(path) ? texts.get(path) : null;
    },
    // One commit: `changes` is a list of [key, [kind, value]] or [key, null] (removed).
    commit(path, changes) {
      let store = {};
      const text = texts.get(path);
      if (text) store = JSON.parse(text);
      for (const [key, value] of changes) {
        if (value === null) {
          delete store[key];
          if (unread.has(path)) {
            if (!removedUnread.has(path)) removedUnread.set(path, new Set());
            removedUnread.get(path).add(key);
          }
        } else {
          store[key] = value;
        }
      }
      this.write(path, JSON.stringify(store));
    },
    write(path, text) {
      texts.set(path, text);
      if (temporary(path)) return;
      unsaved.set(path, text);
      write();
    },
    remove(path) {
      texts.delete(path);
      if (temporary(path)) return;
      unsaved.delete(path); // last in line: what was set aside is written first
      unsaved.set(path, null);
      write();
    },

    // Sets a damaged entry aside under the first free "<path>.damaged-N"; that name.
    moveAside(path) {
      let n = 1;
      const taken = (name) => texts.has(name) || storedPaths.has(name) || unsaved.has(name);
      while (taken(path + ".damaged-" + n)) ++n;
      const aside = path + ".damaged-" + n;
      this.write(aside, texts.get(path));
      this.remove(path);
      return aside;
    },

    // Writes now what is waiting (a retry's wait cut short): the tab is going away.
    flush() {
      if (retry) {
        window.clearTimeout(retry);
        retry = 0;
      }
      write();
    },
    // Resolves once nothing is waiting to be written (at once when nothing is).
    idle() {
      return new Promise((resolve) => {
        idleWaiters.push(resolve);
        settleIdle();
      });
    },
    problem: () => problem,
    unsaved: () => unsaved.size,
  };
})();
