// The page's pictures for the README: node foto.mjs <soldelle.html> <folder>
// Photographs the page with its first set at the window's design size and
// at full HD.
import * as c from './comune.mjs';
import path from 'node:path';

const [file, cartella] = process.argv.slice(2);
const browser = await c.avvia();
try {
    for (const [larghezza, altezza, nome] of [[556, 397, 'soldelle-web.png'], [1920, 1080, 'soldelle-web-1920x1080.png']]) {
        const page = await c.apri(browser, file, { larghezza, altezza });
        await page.evaluate(() => document.fonts.ready);
        await page.screenshot({ path: path.join(cartella, nome) });
        c.controlla(page);
        await page.close();
    }
} finally {
    await browser.close();
}
