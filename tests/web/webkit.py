"""WebKit, the engine of Safari and of every browser on an iPhone, through
Debian's WebKitWebDriver (webkit2gtk-driver) and Selenium.  WebKitGTK draws
to an X display even when nothing is shown: each browser starts an Xvfb of
its own, so it runs with no display and beside other tests.

WebKit's driver runs no script before the page's own and keeps no console
log: the console and the sounds started are watched from inside the page
once it has loaded, which sees what happens from then on; the state of
the sound is read from the game's own audio context.
"""
import os

import browser
import desktop

WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
# The private display: room for the largest window a test asks for.
SCREEN = (1600, 1200)

CONSOLE_WATCH = browser.page_script("console-watch.js")


def webkit_is_installed():
    return os.access(WEBKIT_DRIVER, os.X_OK)


class WebKit(browser.Chromium):
    """Drives WebKitGTK with the same Selenium primitives as Chromium."""

    engine = "webkit"

    def __init__(self, server, width=900, height=800):
        browser.Browser.__init__(self, server, width, height)
        from selenium.webdriver.remote.webdriver import WebDriver
        from selenium.webdriver.webkitgtk.options import Options
        from selenium.webdriver.webkitgtk.service import Service
        self.display = desktop.PrivateX(*SCREEN)
        # Selenium's WebKitGTK driver takes no environment: the service is
        # started here, on the private display.
        self.service = Service(WEBKIT_DRIVER, port=browser.free_port(),
                               log_path=os.path.join(self.profile, "webkitdriver.log"),
                               env=dict(os.environ, DISPLAY=self.display.display, HOME=self.profile,
                                        XDG_CACHE_HOME=self.profile, XDG_DATA_HOME=self.profile,
                                        XDG_CONFIG_HOME=self.profile))
        try:
            self.service.start()
            self.driver = WebDriver(command_executor=self.service.service_url, options=Options())
        except Exception:
            self.service.stop()
            self.display.close()
            raise
        self.driver.set_script_timeout(browser.TIMEOUT)
        self.driver.set_window_size(width, height)
        self._entries = []

    def navigate(self, url):
        self.driver.get(url)
        self.driver.execute_script(CONSOLE_WATCH)
        self.driver.execute_script(browser.AUDIO_WATCH)

    def audio_states(self):
        return self.script("return typeof SDL !== 'undefined' && SDL.audioContext ?"
                           "       [SDL.audioContext.state] : [];")

    def console_entries(self):
        try:
            self._entries = self.script("return window.munchorConsole || null;") or self._entries
        except Exception:
            pass
        return list(self._entries)

    def console_errors(self):
        return [entry["message"] for entry in self.console_entries() if entry["level"] == "SEVERE"]

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.service.stop()
            self.display.close()


browser.ENGINES["webkit"] = WebKit
