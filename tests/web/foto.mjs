// The page's pictures for the README: node foto.mjs <soldelle.html> <folder>
// Photographs the page with its first set at the window's design size, at
// full HD, upright on a phone and a tablet, and on phones held sideways.
import * as c from './comune.mjs';
import path from 'node:path';

const [file, cartella] = process.argv.slice(2);
const browser = await c.avvia();
try {
    // The design size is the page's default.
    for (const [nome, misura] of [['soldelle-web.png', {}],
        ['soldelle-web-1920x1080.png', { larghezza: 1920, altezza: 1080 }],
        ['soldelle-web-390x844.png', { larghezza: 390, altezza: 844 }],
        ['soldelle-web-768x1024.png', { larghezza: 768, altezza: 1024 }],
        ['soldelle-web-844x390.png', { larghezza: 844, altezza: 390 }],
        ['soldelle-web-667x375.png', { larghezza: 667, altezza: 375 }]]) {
        const page = await c.apri(browser, file, misura);
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: path.join(cartella, nome) });
        await c.controlla(page);
        await page.close();
    }
} finally {
    await browser.close();
}
