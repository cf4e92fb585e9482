-- Currencies: the leu and the currencies the National Bank of Romania quotes, with their Romanian names
-- (Debian iso-codes 4.15 translations, diacritics removed; a name without a translation keeps its English
-- form).

CREATE TABLE Monezi (
    Moneda_COD CODE(3) NOT NULL PRIMARY KEY,
    Moneda_DESC VARCHAR(100)
);

INSERT INTO Monezi (Moneda_COD, Moneda_DESC) VALUES
    ('AED', 'Dirham Emiratele arabe unite'),
    ('AUD', 'Dolar australian'),
    ('BGN', 'Leva bulgara'),
    ('BRL', 'Real brazilian'),
    ('CAD', 'Dolar canadian'),
    ('CHF', 'Franc elvetian'),
    ('CNY', 'Yuan Renminbi'),
    ('CZK', 'Coroana ceha'),
    ('DKK', 'Coroana daneza'),
    ('EGP', 'Lira egipteana'),
    ('EUR', 'Euro'),
    ('GBP', 'Lira sterlina'),
    ('HKD', 'Dolar Hong Kong'),
    ('HUF', 'Forint'),
    ('IDR', 'Rupie'),
    ('ILS', 'Shekel nou israelian'),
    ('INR', 'Rupie indiana'),
    ('ISK', 'Coroana islandeza'),
    ('JPY', 'Yen'),
    ('KRW', 'Won'),
    ('MDL', 'Leu moldovenesc'),
    ('MXN', 'Peso mexican'),
    ('MYR', 'Ringgit malaezian'),
    ('NOK', 'Coroana norvegiana'),
    ('NZD', 'Dolar nou zeelandez'),
    ('PHP', 'Peso filipinez'),
    ('PLN', 'Zlot'),
    ('RON', 'Romanian Leu'),
    ('RSD', 'Dinar sarbesc'),
    ('RUB', 'Rubla ruseasca'),
    ('SEK', 'Coroana suedeza'),
    ('SGD', 'Dolar Singapore'),
    ('THB', 'Baht'),
    ('TRY', 'Turkish Lira'),
    ('UAH', 'Grivna ucraineana'),
    ('USD', 'Dolar SUA'),
    ('ZAR', 'Rand');
