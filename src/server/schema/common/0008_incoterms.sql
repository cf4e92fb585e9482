-- Delivery terms: the Incoterms 2020 rules, the older rules still found in past periods, and XXX for any
-- other terms.

CREATE TABLE Incoterms (
    Incoterms_COD CODE(5) NOT NULL PRIMARY KEY,
    Incoterms_DESC VARCHAR(200)
);

INSERT INTO Incoterms (Incoterms_COD, Incoterms_DESC) VALUES
    ('CFR', 'Cost si navlu (Cost and Freight)'),
    ('CIF', 'Cost, asigurare si navlu (Cost, Insurance and Freight)'),
    ('CIP', 'Transport si asigurare platite pana la (Carriage and Insurance Paid To)'),
    ('CPT', 'Transport platit pana la (Carriage Paid To)'),
    ('DAF', 'Livrat la frontiera (Delivered At Frontier) - Incoterms 2000'),
    ('DAP', 'Livrat la locul de destinatie (Delivered At Place)'),
    ('DAT', 'Livrat la terminal (Delivered At Terminal) - Incoterms 2010'),
    ('DDP', 'Livrat cu taxele vamale platite (Delivered Duty Paid)'),
    ('DDU', 'Livrat cu taxele vamale neplatite (Delivered Duty Unpaid) - Incoterms 2000'),
    ('DEQ', 'Livrat pe chei (Delivered Ex Quay) - Incoterms 2000'),
    ('DES', 'Livrat pe nava (Delivered Ex Ship) - Incoterms 2000'),
    ('DPU', 'Livrat la locul de destinatie, descarcat (Delivered at Place Unloaded)'),
    ('EXW', 'Franco fabrica (Ex Works)'),
    ('FAS', 'Franco de-a lungul navei (Free Alongside Ship)'),
    ('FCA', 'Franco transportator (Free Carrier)'),
    ('FOB', 'Franco la bord (Free On Board)'),
    ('XXX', 'Alte conditii de livrare');
