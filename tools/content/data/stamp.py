"""Keeps a content builder from redoing work: a stamp file remembers a digest of everything the
outputs were made from and the list of files made. A builder whose digest matches and whose
files all exist touches the stamp and stops, so a second build tree that points at the same
output folder (the sanitizer build reuses the release content) finds nothing to do."""
import hashlib
import json
import os


def digest_of(paths, *extra):
    h = hashlib.sha256()
    for path in sorted(paths):
        h.update(path.encode())
        with open(path, "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    for item in extra:
        h.update(repr(item).encode())
    return h.hexdigest()


class Stamp:
    def __init__(self, path):
        self.path = path
        try:
            with open(path) as f:
                self.saved = json.load(f)
        except (OSError, ValueError):
            self.saved = {}

    def entry(self, key):
        return self.saved.get(key, {})

    def fresh(self, key, digest, root):
        entry = self.entry(key)
        return entry.get("digest") == digest and all(
            os.path.exists(os.path.join(root, name)) for name in entry.get("files", ["?"]))

    def record(self, key, digest, files):
        self.saved[key] = {"digest": digest, "files": sorted(files)}

    def stale_files(self, key, files):
        """Files an earlier run made under this key that the current run no longer makes."""
        return sorted(set(self.entry(key).get("files", [])) - set(files))

    def save(self):
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        tmp = self.path + ".tmp"
        with open(tmp, "w") as f:
            json.dump(self.saved, f, indent=1, sort_keys=True)
        os.replace(tmp, self.path)

    def touch(self):
        if os.path.exists(self.path):
            os.utime(self.path)
        else:
            self.save()


def write_if_changed(path, data):
    """Writes bytes only when they differ, so unchanged files keep their times."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True
