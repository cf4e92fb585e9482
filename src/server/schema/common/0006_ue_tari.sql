-- The member states of the European Union with the day each joined, and XI (Northern Ireland), which
-- still trades goods as a member since 2021. Greece is GR here; its VAT prefix EL is not a country code.

CREATE TABLE UE_Tari (
    COD_TARA CODE(2) NOT NULL PRIMARY KEY,
    Tara_DESC VARCHAR(100),
    DATA_ADERARII DATE
);

INSERT INTO UE_Tari (COD_TARA, Tara_DESC, DATA_ADERARII) VALUES
    ('BE', 'Belgia', '1958-01-01'),
    ('DE', 'Germania', '1958-01-01'),
    ('FR', 'Franta', '1958-01-01'),
    ('IT', 'Italia', '1958-01-01'),
    ('LU', 'Luxemburg', '1958-01-01'),
    ('NL', 'Olanda', '1958-01-01'),
    ('DK', 'Danemarca', '1973-01-01'),
    ('IE', 'Irlanda', '1973-01-01'),
    ('GR', 'Grecia', '1981-01-01'),
    ('ES', 'Spania', '1986-01-01'),
    ('PT', 'Portugalia', '1986-01-01'),
    ('AT', 'Austria', '1995-01-01'),
    ('FI', 'Finlanda', '1995-01-01'),
    ('SE', 'Suedia', '1995-01-01'),
    ('CY', 'Cipru', '2004-05-01'),
    ('CZ', 'Cehia', '2004-05-01'),
    ('EE', 'Estonia', '2004-05-01'),
    ('HU', 'Ungaria', '2004-05-01'),
    ('LT', 'Lituania', '2004-05-01'),
    ('LV', 'Letonia', '2004-05-01'),
    ('MT', 'Malta', '2004-05-01'),
    ('PL', 'Polonia', '2004-05-01'),
    ('SI', 'Slovenia', '2004-05-01'),
    ('SK', 'Slovacia', '2004-05-01'),
    ('BG', 'Bulgaria', '2007-01-01'),
    ('RO', 'Romania', '2007-01-01'),
    ('HR', 'Croatia', '2013-07-01'),
    ('XI', 'Irlanda de Nord', '2021-01-01');
