-- Natures of transaction: the two-level codes in force from 2022 and the earlier codes still found in past
-- months. A code without a second digit is stored with '0', so the declaration writes no second code for it.

CREATE TABLE Tranzactii (
    TR1_COD CODE(2) NOT NULL,
    TR2_COD CODE(2) NOT NULL,
    TR_DESC VARCHAR(500),
    PRIMARY KEY (TR1_COD, TR2_COD)
);

INSERT INTO Tranzactii (TR1_COD, TR2_COD, TR_DESC) VALUES
    ('1', '1', 'Cumparare/vanzare ferma, cu exceptia comertului direct cu/de catre consumatori privati'),
    ('1', '2', 'Comert direct cu/de catre consumatori privati (inclusiv vanzarea la distanta)'),
    ('1', '3', 'Schimb in natura (compensare in natura) - pana in 2021'),
    ('1', '4', 'Leasing financiar (inchiriere-cumparare) - pana in 2021'),
    ('1', '9', 'Alte tranzactii cu transfer de proprietate contra plata - pana in 2021'),
    ('2', '1', 'Returnarea bunurilor'),
    ('2', '2', 'Inlocuirea bunurilor returnate'),
    ('2', '3', 'Inlocuirea (de exemplu in garantie) a bunurilor nereturnate'),
    ('2', '9', 'Alte returnari sau inlocuiri - pana in 2021'),
    ('3', '0', 'Tranzactii cu transfer de proprietate fara compensatie (de exemplu ajutoare) - pana in 2021'),
    ('3', '1', 'Deplasari catre/dinspre un depozit (cu exceptia stocurilor la dispozitia clientului si in consignatie)'),
    ('3', '2', 'Livrare pentru vanzare pe baza de aprobare sau dupa incercare (inclusiv stocuri la dispozitia clientului si in consignatie)'),
    ('3', '3', 'Leasing financiar'),
    ('3', '4', 'Tranzactii cu transfer de proprietate fara compensatie financiara'),
    ('4', '1', 'In vederea prelucrarii in baza unui contract: bunuri care se asteapta sa revina in statul membru/tara de expediere initiala'),
    ('4', '2', 'In vederea prelucrarii in baza unui contract: bunuri care nu se asteapta sa revina in statul membru/tara de expediere initiala'),
    ('5', '1', 'Dupa prelucrarea in baza unui contract: bunuri care revin in statul membru/tara de expediere initiala'),
    ('5', '2', 'Dupa prelucrarea in baza unui contract: bunuri care nu revin in statul membru/tara de expediere initiala'),
    ('6', '0', 'Tranzactii specifice inregistrate in scopuri nationale'),
    ('7', '0', 'Operatiuni in cadrul proiectelor comune de aparare sau al altor programe interguvernamentale comune de productie - pana in 2021'),
    ('7', '1', 'Punerea in libera circulatie a bunurilor intr-un stat membru, urmata de exportul lor in alt stat membru'),
    ('7', '2', 'Transportul bunurilor dintr-un stat membru in altul pentru plasarea lor sub regimul de export'),
    ('8', '0', 'Livrarea de materiale de constructii si echipamente tehnice in cadrul unui contract general de constructii sau de inginerie civila, fara facturarea separata a bunurilor'),
    ('9', '1', 'Inchiriere, imprumut si leasing operational pe o durata mai mare de 24 de luni'),
    ('9', '9', 'Alte tranzactii');
