#!/usr/bin/env python3
"""The browser build, played by touch in headless Chromium at a phone's size.

    tests/web/browser_test.py [--build build-web] [--screenshot FILE]

Serves build-web/ (scripts/serve-web), opens the page with touch emulation on, and plays the
first level's first steps with touches only: a look drag turns the view, FIRE at a bird
fires and brings it down, the dog button sends the dog, which fetches it. It then reloads
the page and finds the coins still saved, and exports the save. The page's probe
(ws_probe) says where things are, as the player's eyes would; the run's summary
(ws_run_summary) says what happened.

Exit 0 on success, 1 on a failure (with the page's console), 77 when Chromium cannot start.
"""
import argparse
import base64
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

WIDTH, HEIGHT = 915, 412
SKIP = 77


class Failure(Exception):
    pass


class Browser:
    """Headless Chromium driven through its devtools protocol on a pipe."""

    def __init__(self, binary, profile):
        to_chrome_r, self._to_chrome = os.pipe()
        self._from_chrome, from_chrome_w = os.pipe()
        flags = [
            "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--ignore-gpu-blocklist", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
            "--no-default-browser-check", "--disable-extensions", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required",
            f"--user-data-dir={profile}", f"--window-size={WIDTH},{HEIGHT}",
            "--remote-debugging-pipe",
        ]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run its sandbox as root
        # The protocol runs on fds 3 (to Chromium) and 4 (from it).
        command = ["bash", "-c", f'exec "$0" "$@" 3<&{to_chrome_r} 4>&{from_chrome_w}',
                   binary, *flags, "about:blank"]
        self.proc = subprocess.Popen(command, pass_fds=(to_chrome_r, from_chrome_w),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._next = 0
        self._replies = {}
        self._cond = threading.Condition()
        self.console = []
        self.events = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._drain_stderr, daemon=True).start()
        self.session = None

    def _drain_stderr(self):
        self.stderr = b""
        for line in self.proc.stderr:
            self.stderr = (self.stderr + line)[-20000:]

    def _read(self):
        buf = b""
        while True:
            chunk = os.read(self._from_chrome, 1 << 16)
            if not chunk:
                with self._cond:
                    self._replies["closed"] = True
                    self._cond.notify_all()
                return
            buf += chunk
            while b"\0" in buf:
                raw, buf = buf.split(b"\0", 1)
                msg = json.loads(raw)
                if "id" in msg:
                    with self._cond:
                        self._replies[msg["id"]] = msg
                        self._cond.notify_all()
                else:
                    self._event(msg)

    def _event(self, msg):
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append(f"[{params['type']}] {text}")
        elif method == "Runtime.exceptionThrown":
            self.console.append("[exception] " + json.dumps(params["exceptionDetails"])[:400])
        self.events.put(msg)

    def send(self, method, params=None, session=True, timeout=60):
        with self._cond:
            self._next += 1
            mid = self._next
        msg = {"id": mid, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self._to_chrome, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._cond:
            while mid not in self._replies:
                if self._replies.get("closed"):
                    raise Failure(f"Chromium closed during {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Failure(f"no answer to {method} in {timeout} s")
                self._cond.wait(left)
            reply = self._replies.pop(mid)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error']}")
        return reply.get("result", {})

    def open_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def eval(self, expression, timeout=60):
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in r:
            raise Failure(f"{expression}: {r['exceptionDetails'].get('text')} "
                          f"{r['exceptionDetails'].get('exception', {}).get('description', '')}")
        return r["result"].get("value")

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                            for i, (x, y) in enumerate(points)],
        })

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except Failure:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class Game:
    """The page's game, seen through its probe and its summary."""

    def __init__(self, browser):
        self.b = browser

    def summary(self):
        return json.loads(self.b.eval('Module.ccall("ws_run_summary", "string", [], [])'))

    def probe(self, *paths):
        p = json.loads(self.b.eval(
            f'Module.ccall("ws_probe", "string", ["string"], [{json.dumps(",".join(paths))}])'))
        # Drawable pixels (y up) to the page's CSS pixels (y down).
        sx = p["width"] / WIDTH if p.get("width") else 1
        sy = p["height"] / HEIGHT if p.get("height") else 1
        p["points"] = {k: (v[0] / sx, HEIGHT - v[1] / sy) for k, v in p["points"].items()}
        return p

    def wait_started(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            state = self.b.eval("[window.wingshotStarted === true && !window.wingshotOldPage, "
                                "(document.querySelector('#failure .why') || {}).textContent"
                                " || '']")
            if state[0]:
                return
            if state[1]:
                raise Failure("the page says the game cannot start: " + state[1])
            time.sleep(0.5)
        raise Failure(f"the game did not start within {timeout} s")

    def tap(self, point, hold=0.15):
        self.b.touch("touchStart", [point])
        time.sleep(hold)
        self.b.touch("touchEnd", [])

    def drag(self, start, dx, dy, steps=8, pause=0.02):
        x, y = start
        self.b.touch("touchStart", [(x, y)])
        for i in range(1, steps + 1):
            time.sleep(pause)
            self.b.touch("touchMove", [(x + dx * i / steps, y + dy * i / steps)])
        time.sleep(pause)
        self.b.touch("touchEnd", [])


def delta_angle(a, b):
    return (b - a + 180.0) % 360.0 - 180.0


def wait_for(what, check, timeout, step=0.25):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise Failure(f"{what} within {timeout} s")


FIRE, DOG = "TouchControls/Canvas/Fire", "DogUnleashed"
# A finger on the upper middle of the screen is off every control: it turns the view.
LOOK_FROM = (WIDTH * 0.5, HEIGHT * 0.32)


def play(browser, url, screenshot):
    game = Game(browser)
    browser.send("Page.navigate", {"url": url})
    game.wait_started(180)
    start = game.summary()
    if start["scene"] != "Level1":
        raise Failure(f"the page opened {start['scene']!r}, not the first level")

    # The look drag: the view turns with the finger; the touch controls show from then on.
    before = game.probe()
    game.drag(LOOK_FROM, 120, 0)
    time.sleep(0.5)
    after = game.probe(FIRE, DOG)
    turned = delta_angle(before["yaw"], after["yaw"])
    if abs(turned) < 2:
        raise Failure(f"a 120 px drag turned the view by {turned:.1f} degrees")
    degrees_per_px = turned / 120.0
    if FIRE not in after["points"]:
        raise Failure("the FIRE control is not on the screen after the first touch")
    fire = after["points"][FIRE]

    if screenshot:
        shot = browser.send("Page.captureScreenshot", {"format": "png"})
        with open(screenshot, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    # Aim at the nearest bird with small drags, as a player would, and FIRE once the aim
    # marker shows it.
    def hunted():
        p = game.probe()
        if p["marker_red"]:
            game.tap(fire, hold=0.3)
        elif "bird_yaw" in p:
            dyaw = delta_angle(p["yaw"], p["bird_yaw"])
            dpitch = p["bird_pitch"] - p["pitch"]
            dx = max(-200, min(200, dyaw / degrees_per_px))
            dy = max(-120, min(120, -dpitch / abs(degrees_per_px)))
            game.drag(LOOK_FROM, dx, dy, steps=4, pause=0.015)
            time.sleep(0.1)
        s = game.summary()
        return s if s["hunted"] >= 1 else None

    got = wait_for("no bird was brought down", hunted, 90, step=0.05)
    if got["shots"] < 1:
        raise Failure(f"a bird fell but no shot was counted: {got}")

    # The dog button sends the dog for the bird; the fetched counter moves when it is back.
    wait_for("the dog button never became ready", lambda: game.probe()["dog_can_fetch"], 30)
    dog = game.probe(DOG)["points"].get(DOG)
    if not dog:
        raise Failure("the dog button is not on the screen")
    game.tap(dog)
    fetched = wait_for("the dog did not bring the bird back",
                       lambda: (lambda s: s if s["fetched"] >= 1 else None)(game.summary()), 90)

    coins = fetched["coins"]
    if coins <= 0:
        raise Failure(f"a bird was hunted but the saved coins are {coins}")
    # The save reaches the browser's storage after the frame that wrote it.
    wait_for("the save did not reach the browser's storage",
             lambda: browser.eval("window.wingshotSavesStored || 0") > 0, 20)
    time.sleep(1.0)
    # The frame rate the page reaches (for the report): frames over three seconds of play.
    first = game.summary()
    time.sleep(3.0)
    last = game.summary()
    fps = (last["frames"] - first["frames"]) / max(last["wall_seconds"] - first["wall_seconds"], 1e-6)

    browser.eval("window.wingshotOldPage = true")  # gone once the new page is there
    browser.send("Page.reload", {"ignoreCache": True})
    game.wait_started(180)
    again = game.summary()
    if again["coins"] != coins:
        raise Failure(f"after a reload the saved coins are {again['coins']}, not {coins}")
    # The "export save" link in the page's settings strip hands out the save as a file.
    browser.send("Browser.setDownloadBehavior", {"behavior": "deny"}, session=False)
    exported = json.loads(browser.eval(
        "(async () => { document.querySelector('#settings .toggle').click();"
        " const link = document.querySelector('#settings .export'); link.click();"
        " return await (await fetch(link.href)).text(); })()"))
    if exported.get("TotalCoins") != coins:
        raise Failure(f"the exported save has TotalCoins {exported.get('TotalCoins')}, "
                      f"not {coins}: {exported}")
    return {"coins": coins, "shots": fetched["shots"], "fps": round(fps, 1)}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(root, "build-web"))
    parser.add_argument("--screenshot", default="")
    o = parser.parse_args()

    binary = shutil.which("chromium") or shutil.which("chromium-browser")
    if not binary:
        print("browser test skipped: Chromium is not installed "
              "(scripts/install-deps --web installs it)")
        return SKIP

    server = subprocess.Popen([sys.executable, os.path.join(root, "scripts", "serve-web"),
                               "--host", "127.0.0.1", "--port", "0", "--dir", o.build],
                              stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, WS_SERVE_QUIET="1"))
    profile = tempfile.mkdtemp(prefix="wingshot-chromium-")
    browser = None
    try:
        line = server.stdout.readline()
        if "http://" not in line:
            raise Failure("the server did not start: " + line)
        url = line.split("http://", 1)[1].split()[0]
        try:
            browser = Browser(binary, profile)
            browser.send("Browser.getVersion", session=False, timeout=30)
        except (Failure, OSError) as e:
            print(f"browser test skipped: Chromium cannot start here ({e})")
            if browser is not None:
                sys.stdout.write(browser.stderr.decode(errors="replace")[-2000:])
            return SKIP
        browser.open_page()
        result = play(browser, f"http://{url}?scene=Level1", o.screenshot)
        print(f"browser test passed: {result['shots']} shots, {result['coins']} coins kept "
              f"across a reload, {result['fps']} frames a second")
        return 0
    except Failure as e:
        print(f"browser test FAILED: {e}")
        if browser is not None:
            print("page console (last 60 lines):")
            for line in browser.console[-60:]:
                print("  " + line)
        return 1
    finally:
        if browser is not None:
            browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
