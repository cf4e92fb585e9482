-- Modes of transport, as declared to Intrastat.

CREATE TABLE MOD_TRANS (
    COD_MOD_TRANS CODE(2) NOT NULL PRIMARY KEY,
    DESC_MOD_TRANS VARCHAR(100)
);

INSERT INTO MOD_TRANS (COD_MOD_TRANS, DESC_MOD_TRANS) VALUES
    ('1', 'Transport maritim'),
    ('2', 'Transport feroviar'),
    ('3', 'Transport rutier'),
    ('4', 'Transport aerian'),
    ('5', 'Expeditii postale'),
    ('7', 'Instalatii fixe de transport'),
    ('8', 'Transport pe cai navigabile interioare'),
    ('9', 'Propulsie proprie');
