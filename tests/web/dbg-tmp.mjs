import * as c from './comune.mjs';
import { pathToFileURL } from 'node:url';
const b = await c.avvia();
for (let i = 0; i < 6; ++i) { const f = i % 2 ? '/tmp/wt/var/markC.html' : '/tmp/wt/var/markD.html';
  const ctx = await b.createBrowserContext(); const p = await ctx.newPage();
  await p.evaluateOnNewDocument(() => {
    window.t = {};
    document.addEventListener('DOMContentLoaded', () => { t.dcl = performance.now(); });
    new MutationObserver(() => { if (!t.mostra && [...document.querySelectorAll('.moneta')].some(m => !m.hidden)) t.mostra = performance.now(); })
      .observe(document, { attributes: true, subtree: true, childList: true });
    const g = () => requestAnimationFrame(() => { if (!t.raf1) t.raf1 = performance.now(); if ([...document.querySelectorAll('.moneta')].some(m => !m.hidden)) t.raf = performance.now(); else g(); }); g();
  });
  await p.goto(pathToFileURL(f).href); await p.waitForFunction(() => t.raf);
  const e = await p.evaluate(() => ({...t, ...Object.fromEntries(performance.getEntriesByType('mark').map(m => [m.name, m.startTime])), resp: performance.getEntriesByType('navigation')[0].responseEnd}));
  console.log(f.split('/').pop(), JSON.stringify(e, (k, v) => typeof v === 'number' ? Math.round(v) : v));
  await ctx.close();
}
await b.close();
