'use strict';
// The smallest change that turns one paragraph's text into another: what
// stays at the start and at the end, and the middle that replaces the rest,
// over UTF-16 units without ever splitting a surrogate pair.

(function () {
  const isHigh = (code) => code >= 0xd800 && code <= 0xdbff;
  const isLow = (code) => code >= 0xdc00 && code <= 0xdfff;

  function paraChange(before, after) {
    const most = Math.min(before.length, after.length);
    let prefix = 0;
    while (prefix < most && before.charCodeAt(prefix) === after.charCodeAt(prefix)) prefix++;
    if (prefix > 0 && isHigh(before.charCodeAt(prefix - 1))
        && (isLow(before.charCodeAt(prefix)) || isLow(after.charCodeAt(prefix)))) prefix--;
    let suffix = 0;
    while (suffix < most - prefix
        && before.charCodeAt(before.length - 1 - suffix) === after.charCodeAt(after.length - 1 - suffix)) suffix++;
    if (suffix > 0 && isLow(before.charCodeAt(before.length - suffix))
        && (isHigh(before.charCodeAt(before.length - suffix - 1)) || isHigh(after.charCodeAt(after.length - suffix - 1)))) suffix--;
    return { prefix, suffix, oldMid: before.length - prefix - suffix, newMid: after.slice(prefix, after.length - suffix) };
  }

  Object.assign(window, { paraChange });
})();
