"""WebKit, the engine of Safari and of every browser on an iPhone, through
Debian's WebKitWebDriver (webkit2gtk-driver) and Selenium.  WebKitGTK draws
to an X display even when nothing is shown: each browser starts an Xvfb of
its own, so it runs with no display and beside other tests.

WebKit's driver runs no script before the page's own and keeps no console
log: the page's errors are gathered by a watch put into the page once it
has loaded, which sees what goes wrong from then on.
"""
import os

import browser
import desktop

WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"

ERROR_WATCH = r"""
if (window.munchorErrors) return;
window.munchorErrors = [];
const error = console.error;
console.error = function () {
  window.munchorErrors.push(Array.from(arguments).join(' '));
  return error.apply(this, arguments);
};
window.addEventListener('error', (event) => window.munchorErrors.push(String(event.message)));
window.addEventListener('unhandledrejection', (event) => window.munchorErrors.push(String(event.reason)));
"""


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
        self.display = desktop.PrivateX(width + 100, height + 100)
        # Selenium's WebKitGTK driver takes no environment: the service is
        # started here, on the private display.
        self.service = Service(WEBKIT_DRIVER, port=browser.free_port(),
                               log_path=os.path.join(self.profile, "webkitdriver.log"),
                               env=dict(os.environ, DISPLAY=self.display.display, HOME=self.profile,
                                        XDG_CACHE_HOME=self.profile, XDG_DATA_HOME=self.profile,
                                        XDG_CONFIG_HOME=self.profile))
        try:
            self.service.start()
            self.driver = WebDriver(command_executor=self.service.service_url,
                                    desired_capabilities=Options().to_capabilities())
        except Exception:
            self.service.stop()
            self.display.close()
            raise
        self.driver.set_script_timeout(browser.TIMEOUT)
        self.driver.set_window_size(width, height)
        self._errors = []

    def navigate(self, url):
        self.driver.get(url)
        self.driver.execute_script(ERROR_WATCH)

    def console_errors(self):
        try:
            self._errors = self.script("return window.munchorErrors || [];") or self._errors
        except Exception:
            pass
        return list(self._errors)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.service.stop()
            self.display.close()


browser.ENGINES["webkit"] = WebKit
