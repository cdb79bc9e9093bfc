#!/usr/bin/env python3
"""Runs the game and the tools as separate processes on one data folder: one player at a time.

  - While another process holds a folder, `tiletable-sim play`, `record` and `resume` and the
    app are each refused with one line and exit status 1, and leave every file as it was.
  - Two real runs: a second one started while the first plays is refused, and the first's last
    reported save is what the folder holds; its saved level never went down.
  - A process killed with SIGKILL while it holds the folder does not block the next start.
  - A link or a pipe at the lock's name is refused with a line naming it.
  - A folder the user cannot write in fails at once with one line (as root, whom permission
    bits do not stop, the programs run as nobody for this).
The last line is the figure: the cases run and the faults.
"""

import argparse
import fcntl
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

LOCK = ".lock"
SAVED = re.compile(r"saved level (\d+), coins (\d+)")


def in_use(prefix, folder):
    return "%s: another Tiletable is using %s; close it first\n" % (prefix, folder)


def snapshot(folder):
    """Every file of the folder with its contents and modification time."""
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        info = os.lstat(path)
        with open(path, "rb") as f:
            files[name] = (f.read(), info.st_mtime_ns)
    return files


def saved_in(folder):
    """The level and coins the folder's preferences file holds."""
    values = {}
    with open(os.path.join(folder, "prefs.txt")) as f:
        for line in f.read().split("\n")[1:]:
            key, _, value = line.partition(" ")
            if key and key != "end":
                values[key] = int(value)
    return values.get("currentLevel", 1), values.get("currentCoins", 0)


class Cases:
    def __init__(self, sim, app, root):
        self.sim, self.app, self.root = sim, app, root
        self.run_count = 0
        self.faults = []

    def folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        return path

    def commands(self, folder):
        """Every program that takes a data folder, with the prefix of its lines."""
        return [
            ("tiletable-sim play", "tiletable-sim",
             [self.sim, "play", "--levels", "1", "--data-dir", folder]),
            ("tiletable-sim record", "tiletable-sim",
             [self.sim, "record", "--level", "1", "--gender", "male", "--data-dir", folder]),
            ("tiletable-sim resume", "tiletable-sim", [self.sim, "resume", "--data-dir", folder]),
            ("tiletable", "tiletable", [self.app, "--headless", "--frames", "5", "--data-dir", folder]),
        ]

    def expect(self, case, command, status, out, err):
        """Runs the command; a fault unless its status and both outputs are as expected
        (None: anything)."""
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=120)
        self.run_count += 1
        wrong = []
        if done.returncode != status:
            wrong.append("status %d, not %d" % (done.returncode, status))
        if out is not None and done.stdout != out:
            wrong.append("stdout %r, not %r" % (done.stdout[-300:], out))
        if err is not None and done.stderr != err:
            wrong.append("stderr %r, not %r" % (done.stderr[-300:], err))
        if wrong:
            self.faults.append("%s: %s: %s" % (case, " ".join(command), "; ".join(wrong)))
        return done

    def held_by_another(self):
        folder = self.folder("held")
        with open(os.path.join(folder, "prefs.txt"), "w") as f:
            f.write("tiletable-prefs 1\ncurrentCoins 125\ncurrentLevel 3\nend 2\n")
        with open(os.path.join(folder, LOCK), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            before = snapshot(folder)
            for name, prefix, command in self.commands(folder):
                self.expect("held by another: " + name, command, 1, "", in_use(prefix, folder))
            if snapshot(folder) != before:
                self.faults.append("held by another: a refused process changed the folder")

    def two_players(self):
        folder = self.folder("two")
        # The first run's output goes to a pipe read only at the end: it cannot finish before
        # then, so the second surely starts while it holds the folder.
        first = subprocess.Popen([self.sim, "play", "--levels", "40", "--trace", "--data-dir", folder],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            first.stdout.readline()  # the first event of its trace: it holds the folder
            for name, prefix, command in self.commands(folder):
                if name in ("tiletable-sim play", "tiletable"):
                    self.expect("two players: " + name, command, 1, "", in_use(prefix, folder))
            if first.poll() is not None:
                self.faults.append("two players: the first run ended before the second was refused")
            out, err = first.communicate(timeout=300)
        finally:
            if first.poll() is None:
                first.kill()
                first.wait()
        self.run_count += 1
        if first.returncode != 0:
            self.faults.append("two players: the first run failed (%d): %s" % (first.returncode, err[-300:]))
            return
        reported = [tuple(int(n) for n in m.groups()) for m in SAVED.finditer(out)]
        if not reported:
            self.faults.append("two players: the first run reported no save")
            return
        levels = [level for level, _ in reported]
        if levels != sorted(levels):
            self.faults.append("two players: the saved level went down: %s" % levels)
        if saved_in(folder) != reported[-1]:
            self.faults.append("two players: the first run reported %s, the folder holds %s"
                               % (reported[-1], saved_in(folder)))

    def stale_lock(self):
        folder = self.folder("stale")
        holder = subprocess.Popen([self.sim, "play", "--levels", "40", "--trace", "--data-dir", folder],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        holder.stdout.readline()  # it holds the folder
        holder.send_signal(signal.SIGKILL)
        holder.wait()
        holder.stdout.close()
        self.run_count += 1
        for name, _, command in self.commands(folder):
            if name in ("tiletable-sim play", "tiletable"):
                self.expect("after a kill: " + name, command, 0, None, None)

    def not_a_file(self):
        target = os.path.join(self.root, "elsewhere")
        with open(target, "w") as f:
            f.write("kept")
        for kind, make in (("a link", lambda path: os.symlink(target, path)),
                           ("a pipe", os.mkfifo)):
            folder = self.folder(kind.replace(" ", "-"))
            lock = os.path.join(folder, LOCK)
            make(lock)
            for name, prefix, command in self.commands(folder):
                if name in ("tiletable-sim play", "tiletable"):
                    line = "%s: %s is %s, not a lock file; remove it first\n" % (prefix, lock, kind)
                    self.expect("%s at the lock's name: %s" % (kind, name), command, 1, "", line)
        with open(target) as f:
            if f.read() != "kept":
                self.faults.append("a link at the lock's name: the file it points to changed")

    def read_only(self):
        folder = self.folder("read-only")
        os.chmod(folder, 0o555)
        # Permission bits do not stop root: as root, the programs run as nobody for this case.
        as_user = []
        if os.geteuid() == 0:
            setpriv = shutil.which("setpriv")
            if not setpriv:
                print("read-only folder: not judged, root without setpriv to run as another user")
                return
            as_user = [setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"]
            os.chmod(self.root, 0o755)
        for name, prefix, command in self.commands(folder):
            if name in ("tiletable-sim play", "tiletable"):
                done = self.expect("read-only folder: " + name, as_user + command, 1, "", None)
                said = "%s: progress cannot be saved in %s: " % (prefix, folder)
                if not done.stderr.startswith(said) or done.stderr.count("\n") != 1:
                    self.faults.append("read-only folder: %s said %r" % (name, done.stderr[-300:]))
        os.chmod(folder, 0o755)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sim", required=True, help="the tiletable-sim program")
    parser.add_argument("--app", required=True, help="the tiletable program")
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="tiletable-data-folder-")
    try:
        cases = Cases(args.sim, args.app, root)
        for case in (cases.held_by_another, cases.two_players, cases.stale_lock, cases.not_a_file,
                     cases.read_only):
            case()
        for fault in cases.faults:
            print("FAULT:", fault)
        print("data folder: %d runs, faults: %d" % (cases.run_count, len(cases.faults)))
        return 1 if cases.faults else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
