'use strict';
// The linter's rules for the page's classic scripts, which share one global
// scope in the order the page loads them (settings.pageLoads).

module.exports = {
  meta: { name: 'page-scripts' },
  rules: {
    'no-use-before-load': require('./no-use-before-load'),
    'no-duplicate-global': require('./no-duplicate-global'),
  },
};
