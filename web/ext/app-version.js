'use strict';
// The program's version, shown in Settings and compared with news and rules items.
window.__quilmoAppVersion = '6.6.0';
