// The program directory kept in the browser: each file stored in IndexedDB on its own, only what
// this tab changed, so that no tab writes a whole old copy of the folder over another's files.
// The records are those Emscripten's IDBFS wrote (one per path: timestamp, mode, contents), so
// the files of earlier visits are found again.
'use strict';

const storeVersion = 21;             // IDBFS's database version
const storeTable = 'FILE_DATA';      // and its object store

// State
const fileStore = {
  root: '',                  // the folder kept, '/kwendrix'
  db: null,                  // its database; null when the browser has no IndexedDB for the page
  stored: new Map(),         // path -> { bytes, mode } as the database holds it, as far as this tab knows
  queue: Promise.resolve(),  // the stores, one after the other
};

function openFileStore(root) {
  fileStore.root = root;
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open(root, storeVersion);
    } catch (error) {
      resolve(null);   // no IndexedDB at all, or none for this page (a private window, a setting)
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      const table = db.objectStoreNames.contains(storeTable)
        ? request.transaction.objectStore(storeTable) : db.createObjectStore(storeTable);
      if (!table.indexNames.contains('timestamp')) table.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => { fileStore.db = request.result; resolve(fileStore.db); };
    request.onerror = (event) => { event.preventDefault(); resolve(null); };
    request.onblocked = () => resolve(null);
  });
}

// Every stored file into the (empty) folder; what this tab now knows the database holds.
function loadStoredFiles() {
  if (!fileStore.db) return Promise.resolve();
  return new Promise((resolve, reject) => {
    const transaction = fileStore.db.transaction([storeTable], 'readonly');
    const table = transaction.objectStore(storeTable);
    const keys = table.getAllKeys(), values = table.getAll();
    transaction.oncomplete = () => {
      const records = keys.result.map((key, k) => [key, values.result[k]]).sort(([a], [b]) => (a < b ? -1 : 1));
      for (const [path, record] of records) {
        if (typeof path !== 'string' || !path.startsWith(fileStore.root + '/') || !record) continue;
        fileStore.stored.set(path, { bytes: record.contents || null, mode: record.mode });
        // A hidden file is a replacement a crash left unfinished: never shown, and dropped
        // from the database at the next store.
        if (path.split('/').pop()[0] === '.') continue;
        if (FS.isDir(record.mode)) {
          FS.mkdirTree(path);
        } else {
          FS.writeFile(path, record.contents);
          FS.chmod(path, record.mode);
          if (record.timestamp) FS.utime(path, record.timestamp.getTime(), record.timestamp.getTime());
        }
      }
      resolve();
    };
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
}

// The folder's files and directories as they are now: path -> { bytes, mode }, hidden files
// (replacements under way) left out.
function localFiles() {
  const found = new Map();
  const walk = (dir) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..' || name[0] === '.') continue;
      const path = dir + '/' + name;
      const mode = FS.stat(path).mode;
      if (FS.isDir(mode)) {
        found.set(path, { bytes: null, mode });
        walk(path);
      } else if (FS.isFile(mode)) {
        found.set(path, { bytes: FS.readFile(path), mode });
      }
    }
  };
  walk(fileStore.root);
  return found;
}

function sameFile(a, b) {
  if (!a || !b || a.mode !== b.mode) return false;
  if (!a.bytes || !b.bytes) return a.bytes === b.bytes;
  if (a.bytes.length !== b.bytes.length) return false;
  for (let i = 0; i < a.bytes.length; i++) if (a.bytes[i] !== b.bytes[i]) return false;
  return true;
}

// One transaction of puts (path -> file) and deletions; 'stored', 'full' (the browser's quota
// refused it) or 'failed'. Nothing of it is kept unless all of it is.
function writeStore(puts, deletions) {
  if (!fileStore.db || (puts.size === 0 && deletions.length === 0)) return Promise.resolve('stored');
  return new Promise((resolve) => {
    let transaction;
    const refused = (error) => resolve(error && error.name === 'QuotaExceededError' ? 'full' : 'failed');
    try {
      transaction = fileStore.db.transaction([storeTable], 'readwrite');
      const table = transaction.objectStore(storeTable);
      for (const [path, file] of puts) {
        const record = { timestamp: new Date(), mode: file.mode };
        if (file.bytes) record.contents = file.bytes;
        table.put(record, path);
      }
      for (const path of deletions) table.delete(path);
    } catch (error) {
      if (transaction) try { transaction.abort(); } catch (e) { /* already ended */ }
      refused(error);
      return;
    }
    transaction.oncomplete = () => {
      for (const [path, file] of puts) fileStore.stored.set(path, file);
      for (const path of deletions) fileStore.stored.delete(path);
      resolve('stored');
    };
    // A quota refusal comes as the abort of the whole transaction, an error of a request
    // first or not at all.
    transaction.onabort = () => refused(transaction.error);
    transaction.onerror = (event) => event.preventDefault();
  });
}

function queueStore(work) {
  const done = fileStore.queue.then(work, work);
  fileStore.queue = done.then(() => {}, () => {});
  return done;
}

// What changed in this tab since the last store: each changed file put, each file this tab
// deleted taken out; another tab's files stay as they are.
function storeChangedFiles() {
  return queueStore(storeChangedFilesNow);
}

function storeChangedFilesNow() {
  const local = localFiles();
  const puts = new Map();
  for (const [path, file] of local) if (!sameFile(file, fileStore.stored.get(path))) puts.set(path, file);
  return writeStore(puts, [...fileStore.stored.keys()].filter((path) => !local.has(path)));
}

// The trainer syncs a file it wrote: the file is stored now, and the outcome is the sync's
// result, with the path and bytes stored. A replacement (".NAME.kwtmp", renamed over NAME once
// synced) is stored as NAME at once, so the database holds the old file or the new one, never a
// half; a synced directory (after a rename) stores what changed in it.
function storeSyncedFile(path) {
  if (!path.startsWith(fileStore.root + '/')) return Promise.resolve({ outcome: 'stored' });
  return queueStore(async () => {
    const mode = FS.stat(path).mode;
    if (FS.isDir(mode)) return { outcome: await storeChangedFilesNow() };
    const slash = path.lastIndexOf('/');
    const name = path.slice(slash + 1);
    // A name that filled a whole directory entry may be the cut start of a longer one: that
    // file is stored under its hidden name, and under its own once the directory is synced.
    const replaced = new TextEncoder().encode(name).length < 255 && /^\.(.+)\.kwtmp$/.exec(name);
    const target = replaced ? path.slice(0, slash + 1) + replaced[1] : path;
    const bytes = FS.readFile(path);
    return { outcome: await writeStore(new Map([[target, { bytes, mode }]]), []), path: target, bytes };
  });
}
