#!/usr/bin/env python3
"""Both calibrations of the real executable, played under an X server of its own with X key
events as a person would, in real time.

Audio: the game's output goes to SDL's disk audio driver; this script reads the file as it
grows, hears each click (the first loud sample after a silence) and strums (Down) a chosen
time after it. Video: the page flashes its strike line silently; the script reads that pixel
of the screen from the X server and strums a chosen time after each flash it sees. Each
calibration is kept, and the settings file must then hold an offset that follows the delay
the script chose: an offset is the delay plus the machine's own latency from the click or
flash to the script's key, the same in every run, so two runs with delays 100 ms apart must
give offsets about 100 ms apart (55 to 145 ms: a loaded machine stretches single runs).
The video offset kept is the flashes' median less the audio offset.

usage: calibration-xvfb.py GAME DATA_DIR FONTS_CONF SHOT_DIR [DISPLAY_NUMBER]
Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
"""
import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

RATE = 44100
FRAME_BYTES = 4  # 16-bit stereo
CLICKS = 20


def fail(message):
    print(message)
    sys.exit(1)


class Session:
    def __init__(self, game, data, fonts, shots, display):
        self.work = tempfile.mkdtemp(prefix="bardwyn-calibration-")
        self.shots = shots
        self.xvfb = None
        self.game = None
        self.display = display
        os.makedirs(shots, exist_ok=True)
        if display is None:
            self.start_xvfb()
        self.env = dict(os.environ, DISPLAY=":" + self.display, MAGICK_THREAD_LIMIT="1")
        mirror = os.path.join(self.work, "data")
        shutil.copytree(data, mirror, symlinks=False, copy_function=os.symlink)
        config = os.path.join(self.work, "config", "bardwyn")
        os.makedirs(config)
        self.settings = os.path.join(config, "settings.ini")
        with open(self.settings, "w") as out:
            out.write("[sound]\nmusic_volume = 0\neffects_volume = 1\n")  # the clicks alone
        self.audio = os.path.join(self.work, "out.raw")
        game_env = dict(self.env, XDG_CONFIG_HOME=os.path.join(self.work, "config"), SDL_VIDEODRIVER="x11",
                        SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio, LP_NUM_THREADS="1",
                        FONTCONFIG_FILE=fonts)
        self.log = open(os.path.join(self.work, "game.log"), "w")
        self.game = subprocess.Popen([game, "--windowed"], cwd=mirror, env=game_env, stdout=self.log,
                                     stderr=subprocess.STDOUT)
        self.window = None
        for _ in range(300):
            found = self.xdotool("search", "--onlyvisible", "--name", "^Bardwyn", check=False)
            if found:
                self.window = found.split()[0]
                break
            if self.game.poll() is not None:
                self.log.flush()
                with open(self.log.name) as log:
                    fail("the game ended at start-up:\n" + log.read())
            time.sleep(0.1)
        if not self.window:
            fail("no game window")
        self.xdotool("mousemove", "--window", self.window, "400", "300", check=False)
        self.xdotool("windowfocus", "--sync", self.window, check=False)

    def start_xvfb(self):
        # An X server that does not come up (a display number taken by a server starting at the
        # same moment) is started again, a few times, before the test fails with its own words.
        for _ in range(3):
            read, write = os.pipe()
            log = tempfile.TemporaryFile()
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp"], pass_fds=(write,), stderr=log)
            os.close(write)
            self.display = os.read(read, 16).decode().strip()
            os.close(read)
            if self.display and x_server_answers(self.display):
                return
            if self.xvfb.poll() is None:
                self.xvfb.terminate()
            self.xvfb.wait()
            log.seek(0)
            words = log.read().decode(errors="replace")
        self.xvfb = None
        fail("Xvfb did not start:\n" + words)

    def close(self):
        # Only what this script started, by its process; the game first, while its display lives.
        if self.game and self.game.poll() is None:
            self.game.terminate()
            try:
                self.game.wait(10)
            except subprocess.TimeoutExpired:
                self.game.kill()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            fail("xdotool " + " ".join(args) + ": " + result.stderr)
        return result.stdout.strip()

    def tap(self, key, hold=0.04):
        subprocess.Popen(["xdotool", "keydown", key], env=self.env).wait()
        time.sleep(hold)
        subprocess.Popen(["xdotool", "keyup", key], env=self.env).wait()

    def press(self, *keys):
        for key in keys:
            self.tap(key, 0.15)
            time.sleep(0.6)

    def shot(self, name):
        path = os.path.join(self.shots, name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        return path

    def shot_later(self, name, seconds):
        # While the script listens and strums: the shot is taken by a process of its own.
        path = os.path.join(self.shots, name + ".png")
        subprocess.Popen(["sh", "-c", 'sleep "$1" && import -window root "$2"', "shot", str(seconds), path],
                         env=self.env)

    def offsets(self):
        with open(self.settings) as text:
            found = dict(re.findall(r"^(audio_offset_ms|video_offset_ms) = (-?\d+)", text.read(), re.M))
        return int(found.get("audio_offset_ms", 0)), int(found.get("video_offset_ms", 0))

    def window_origin(self):
        geometry = self.xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=") for line in geometry.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def audio_size(self):
        try:
            return os.path.getsize(self.audio)
        except OSError:
            return 0


def strum_on_heard_clicks(session, delay):
    """Listens to the disk driver's file and strums delay seconds after each click heard."""
    with open(session.audio, "rb") as audio:
        audio.seek(0, os.SEEK_END)
        quiet = RATE  # frames since the last loud one
        heard = 0
        pending = []
        started = time.monotonic()
        while heard < CLICKS and time.monotonic() - started < 40:
            block = audio.read()
            now = time.monotonic()
            if block:
                usable = len(block) - len(block) % FRAME_BYTES
                audio.seek(usable - len(block), os.SEEK_CUR)
                samples = memoryview(block[:usable]).cast("h")
                for i in range(0, len(samples), 2):
                    if abs(samples[i]) > 3000:
                        if quiet > RATE // 10:
                            heard += 1
                            pending.append(now + delay)
                        quiet = 0
                    else:
                        quiet += 1
            while pending and pending[0] <= time.monotonic():
                pending.pop(0)
                session.tap("Down")
            time.sleep(0.002)
        for due in pending:
            time.sleep(max(0.0, due - time.monotonic()))
            session.tap("Down")
        return heard


def x_server_answers(display):
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    for _ in range(50):
        connection = x11.XOpenDisplay((":" + display).encode())
        if connection:
            x11.XCloseDisplay(connection)
            return True
        time.sleep(0.1)
    return False


class ScreenPixel:
    """One pixel of the screen read straight from the X server (a millisecond or so)."""

    def __init__(self, display, x, y):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay((":" + display).encode())
        if not self.display:
            fail("cannot open the X display to read the screen")
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.x, self.y = x, y

    def brightness(self):
        image = self.x11.XGetImage(self.display, self.root, self.x, self.y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        pixel = self.x11.XGetPixel(image, 0, 0)
        self.x11.XDestroyImage(image)
        return ((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def strum_on_seen_flashes(session, delay):
    """Watches the page's strike line and strums delay seconds after each flash seen."""
    left, top = session.window_origin()
    # The line spans 200..600 by 300..330 of the 800 by 600 layout; it flashes pale yellow.
    pixel = ScreenPixel(session.display, left + 400, top + 315)
    seen, lit, pending = 0, False, []
    started = time.monotonic()
    try:
        while seen < CLICKS and time.monotonic() - started < 40:
            bright = pixel.brightness() > 600
            if bright and not lit:
                seen += 1
                pending.append(time.monotonic() + delay)
            lit = bright
            while pending and pending[0] <= time.monotonic():
                pending.pop(0)
                session.tap("Down")
            time.sleep(0.001)
    finally:
        pixel.close()
    for due in pending:
        time.sleep(max(0.0, due - time.monotonic()))
        session.tap("Down")
    return seen


def calibrate(session, kind, strum, key, what):
    """Two runs of the page under the selection, strumming 0 and 100 ms after what the script
    hears or sees, each kept; the offsets kept."""
    kept = []
    for run, delay in enumerate((0.0, 0.1)):
        session.tap("a", 0.1)
        if run == 0:
            session.shot_later(kind + "-measuring", 1.5)
        given = strum(session, delay)
        if given < CLICKS:
            fail("%s: %d of %d clicks found" % (kind, given, CLICKS))
        time.sleep(1.0)
        session.shot("%s-result-%d" % (kind, run))
        session.press("a")                     # Keep
        time.sleep(0.5)
        kept.append(session.offsets()[key])
        print("%s calibration, strums %3.0f ms after %s: %s_offset_ms = %d"
              % (kind, delay * 1000, what, kind, kept[-1]))
    return kept


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        return 2
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            print("skipped: " + tool + " is not installed")
            return 77
    game, data, fonts, shots = (os.path.abspath(a) for a in sys.argv[1:5])
    display = sys.argv[5] if len(sys.argv) > 5 else None
    session = Session(game, data, fonts, shots, display)
    try:
        time.sleep(4)
        session.press("a")                     # the splash pages
        time.sleep(2)
        session.press("a")
        time.sleep(4)                          # the labels slide in
        session.shot("main-menu")
        session.press("Down", "Down", "Down", "a")  # Options
        time.sleep(3)
        session.press("Down", "Down", "Down", "Down")  # past Subtitles to Calibrate Audio
        time.sleep(1)
        session.shot("options")
        if session.audio_size() == 0:
            fail("the disk audio driver writes nothing")
        audio = calibrate(session, "audio", strum_on_heard_clicks, 0, "each click heard")
        session.press("Down")                  # Calibrate Video
        video = calibrate(session, "video", strum_on_seen_flashes, 1, "each flash seen")
        print("(the video offset kept is the flashes' median less the audio offset %d)" % audio[-1])
        if not 55 <= audio[1] - audio[0] <= 145:
            fail("100 ms more delay moved the audio offset by %d ms" % (audio[1] - audio[0]))
        if not 55 <= video[1] - video[0] <= 145:
            fail("100 ms more delay moved the video offset by %d ms" % (video[1] - video[0]))
        return 0
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
