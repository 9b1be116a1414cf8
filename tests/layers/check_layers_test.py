#!/usr/bin/env python3
"""scripts/check-layers on small trees: each case writes a few files and states the verdict."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers")
SRC = os.path.join(HERE, "..", "..", "src")


def inc(*targets):
    return "".join(f'#include "{t}"\n' for t in targets)


# (name, files {path: text}, expected exit status, text the report must hold)
CASES = [
    ("includes that go down pass",
     {"platform/core/Object.h": "",
      "state/DataManager.h": inc("platform/core/Object.h"),
      "ui/PlayGUI.cpp": inc("state/DataManager.h", "ui/framework/BaseGUI.h"),
      "ui/framework/BaseGUI.h": "",
      "app/main.cpp": inc("ui/PlayGUI.cpp", "platform/render/GlRenderer.h"),
      "platform/render/GlRenderer.h": "#include <GLES3/gl3.h>\n",
      "platform/store/PrefsStore.cpp": inc("platform/store/SqlitePrefsFile.h"),
      "platform/store/SqlitePrefsFile.cpp": "#include <sqlite3.h>\n",
      "platform/store/SqlitePrefsFile.h": ""},
     0, ""),
    ("a game folder including a higher one",
     {"state/GameManager.cpp": "#pragma once\n" + inc("ui/PlayGUI.h"), "ui/PlayGUI.h": ""},
     1, 'state/GameManager.cpp:2: includes "ui/PlayGUI.h": state sits below ui'),
    ("a low sub-folder including its parent folder",
     {"ui/framework/BaseGUI.cpp": inc("ui/PlayGUI.h"), "ui/PlayGUI.h": ""},
     1, 'ui/framework/BaseGUI.cpp:1: includes "ui/PlayGUI.h": ui/framework sits below ui'),
    ("the tutorial including the stations built on it",
     {"progression/tutorial/TutorialFocus.cpp": inc("stations/CashierDesk.h"), "stations/CashierDesk.h": ""},
     1, "progression/tutorial sits below stations"),
    ("the engine core including another engine concern",
     {"platform/core/Scene.cpp": inc("platform/ui/Canvas.h"), "platform/ui/Canvas.h": ""},
     1, 'platform/core/Scene.cpp:1: includes "platform/ui/Canvas.h": platform/core sits below platform/ui'),
    ("engine code including game code",
     {"platform/audio/Mixer.cpp": inc("audio/AudioManager.h"), "audio/AudioManager.h": ""},
     1, "platform/audio sits below audio"),
    ("game code including a back end",
     {"stations/Shelf.cpp": inc("platform/store/SqlitePrefsFile.h"), "platform/store/SqlitePrefsFile.h": ""},
     1, "back ends are included only by back ends, their own folder and the app"),
    ("a back end's library header outside the back ends",
     {"platform/store/PrefsStore.cpp": "#include <sqlite3.h>\n"},
     1, "platform/store/PrefsStore.cpp:1: includes <sqlite3.h>"),
    ("navigation library headers outside the navigation code",
     {"autoplay/StickWalker.cpp": "#include <DetourNavMeshQuery.h>\n",
      "platform/nav/NavMesh.cpp": "#include <DetourNavMeshQuery.h>\n"},
     1, "autoplay/StickWalker.cpp:1: includes <DetourNavMeshQuery.h>: only the navigation code"),
    ("the logger's library outside Log.cpp",
     {"platform/core/Log.h": "#include <spdlog/spdlog.h>\n",
      "platform/core/Log.cpp": "#include <spdlog/spdlog.h>\n"},
     1, "platform/core/Log.h:1: includes <spdlog/spdlog.h>: only Log.cpp"),
    ("a folder no layer holds",
     {"zones/BuyZone.h": ""},
     1, "zones/BuyZone.h: its folder is in no layer"),
]


def run(root):
    return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)


def main():
    failures = 0
    for name, files, want_rc, want_text in CASES:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            r = run(root)
        report = r.stdout + r.stderr
        if r.returncode != want_rc or want_text not in report:
            failures += 1
            print(f"FAIL {name}: exit {r.returncode} (want {want_rc}), report:\n{report}")
        else:
            print(f"ok   {name}")
    r = run(SRC)
    if r.returncode != 0:
        failures += 1
        print(f"FAIL the source tree: exit {r.returncode}\n{r.stdout}{r.stderr}")
    else:
        print("ok   the source tree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
