"""Faithful pixels in WebKit: the frames of test_pixels.py, drawn by
WebKitGTK through Debian's WebKitWebDriver under a private Xvfb, against
the desktop build's.

Run: /usr/bin/python3 -m unittest discover -s tests/web -p 'test_webkit_pixels.py'
(needs the site built by scripts/build-web.sh, the desktop build and
webkit2gtk-driver).
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_pixels  # noqa: E402
import webkit  # noqa: E402,F401  (the "webkit" engine)


class WebKitFaithfulPixelsTest(test_pixels.FaithfulPixelsTest):
    engine = "webkit"


if __name__ == "__main__":
    unittest.main(verbosity=2)
