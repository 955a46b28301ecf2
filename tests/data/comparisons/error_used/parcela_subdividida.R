# Split plot in randomised blocks: A on whole plots, B on subplots. The error
# strata of R's aov give the error each test must use: bloco:A for A (whole-plot
# error) and the within stratum for B and A:B. Run: Rscript parcela_subdividida.R
d <- read.csv2("parcela_subdividida.csv", dec = ".")
for (v in c("bloco", "A", "B")) d[[v]] <- factor(d[[v]])
fit <- aov(y ~ bloco + A * B + Error(bloco:A), data = d)
s <- summary(fit)
whole <- s[["Error: bloco:A"]][[1]]
within <- s[["Error: Within"]][[1]]
e1 <- whole[nrow(whole), ]
e2 <- within[nrow(within), ]
cat(sprintf("erro1 %d %.17g\n", e1$Df, e1$`Mean Sq`))
cat(sprintf("erro2 %d %.17g\n", e2$Df, e2$`Mean Sq`))
