"""The browser build in WebKit (the engine of Safari and of every browser
on an iPhone), through Debian's WebKitWebDriver under a private Xvfb: the
whole journey of test_journey.py, from the cover to a played game and its
row saved in the high-score table.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_webkit_journey.py'
(needs the site built by scripts/build-web.sh and webkit2gtk-driver).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import test_journey  # noqa: E402
import webkit  # noqa: E402,F401  (the "webkit" engine)


class WebKitJourneyTest(test_journey.Journey, browser.BrowserTestCase):
    engine = "webkit"


if __name__ == "__main__":
    unittest.main(verbosity=2)
